import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// A record list screen: search with the record count, the filter drawer, the add button
// and the cards. Each kind gives its list, count, filter kind, texts and card, and answers
// create() and openRecord(record).
Page {
    id: page

    required property var list
    required property int total
    // The FilterOptionType of the kind: Qt 6.4 does not expose the enum of a C++ namespace
    // to QML, so the kinds pass its value (0 liuyao, 1 bazi, 2 qimen).
    required property int filterKind
    required property string searchHint
    required property string emptyTitle
    required property string emptySubtitle
    required property Component card

    signal createRequested()
    signal openRequested(var record)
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

    function create() {
        createRequested()
    }

    function openRecord(record) {
        openRequested(record)
    }

    function openFilter() {
        if (!drawerLoader.item)
            drawerLoader.setSource(Qt.resolvedUrl("../components/ListFilterDrawer.qml"),
                                   { objectName: "filterDrawer", kind: page.filterKind, list: page.list })
        drawerLoader.item.open()
    }

    function refresh() {
        refreshing = true
        // Synchronisation with the backend runs here once accounts exist; until then the
        // indicator simply ends.
        refreshEnd.restart()
    }

    Timer {
        id: refreshEnd
        interval: 300
        onTriggered: page.refreshing = false
    }

    Loader {
        id: drawerLoader
    }

    // A separate file, so its types and modules load with the tab, not with the app.
    Loader {
        id: body
        anchors.fill: parent
    }
    onBuiltChanged: if (built && !body.item) body.setSource(Qt.resolvedUrl("RecordListBody.qml"), { page: page })
}
