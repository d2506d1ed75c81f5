import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// A record list screen: search with the record count, the filter drawer, the add button
// and the cards. Each kind's page gives its list, count, kind, texts and card, and
// overrides create() and openRecord().
Page {
    id: page

    required property var list
    required property int total
    // The list's RecordKind.
    required property int filterKind
    required property string searchHint
    required property string emptyTitle
    required property string emptySubtitle
    // The file of one record's card; its root gets the row's roles through `model`. Loaded
    // by URL with the first row, so an empty list never compiles it.
    required property url cardSource
    // A button of the kind's own in the search bar, before refresh (BaZi: 四柱反查); none
    // when null.
    property Component barAction: null
    // The search text outlives tab switches.
    readonly property TextController searchController: TextController {}
    // The list and its count are watched from the start, so both load with the app; the
    // views are built when the tab is first shown and kept from then on.
    readonly property int listStatus: list.status
    property bool built: false
    readonly property var listView: body.item ? body.item.listView : null
    // Built on first use: the drawer and its pickers cost start-up time nobody sees.
    readonly property var filterDrawer: drawerLoader.item
    property bool refreshing: false

    onVisibleChanged: if (visible) built = true
    Component.onCompleted: if (visible) built = true

    // The creation screen, and the chart screen of a record.
    function create() {}
    function openRecord(record) {}

    // The cards selected for a batch action (the window's Ctrl+A and Esc act on them).
    readonly property int selectedCount: list.selectedCount
    function selectAll() {
        built = true
        list.selectAll()
    }
    function clearSelection() {
        if (body.item)
            body.item.clearSelection()
        else
            list.clearSelection()
    }

    function focusSearch() {
        built = true
        if (body.item)
            body.item.focusSearch()
    }

    function openFilter() {
        if (!drawerLoader.item)
            drawerLoader.setSource(Qt.resolvedUrl("../components/ListFilterDrawer.qml"),
                                   { objectName: "filterDrawer", kind: page.filterKind, list: page.list })
        drawerLoader.item.open()
    }

    // Pull-to-refresh syncs the kind with the backend; the indicator stays until the run
    // has ended, and at least briefly so a skipped run does not flicker.
    property bool syncRunning: false
    function refresh() {
        refreshing = true
        syncRunning = true
        refreshEnd.restart()
        AppContainer.syncKind(page.filterKind, function() {
            page.syncRunning = false
            if (!refreshEnd.running)
                page.refreshing = false
        })
    }

    Timer {
        id: refreshEnd
        interval: 300
        onTriggered: if (!page.syncRunning) page.refreshing = false
    }

    Loader {
        id: drawerLoader
    }

    // Built when the tab is first shown; its types compile with the app's, off the main
    // thread, since the first screen shows one of these at once.
    Loader {
        id: body
        anchors.fill: parent
        active: page.built
        // Inside the body `page` names the body's own property, so the page goes by this one.
        readonly property Page listPage: page
        sourceComponent: RecordListBody {
            page: body.listPage
            searchHint: body.listPage.searchHint
            emptyTitle: body.listPage.emptyTitle
            emptySubtitle: body.listPage.emptySubtitle
            cardSource: body.listPage.cardSource
        }
    }
}
