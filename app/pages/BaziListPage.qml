import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// The BaZi record list: search with the record count, the filter drawer, the add button
// and the cards. The other two kinds follow the same design.
Page {
    id: page
    objectName: "baziListPage"

    readonly property var list: AppContainer.baziList
    // kind 1 is FilterOptionType.bazi: Qt 6.4 does not expose the enum of a C++
    // namespace to QML.
    readonly property int filterKind: 1
    readonly property int total: AppContainer.baziCount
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

    // The chart screen is loaded when first opened, not with the tab.
    readonly property url baziPageUrl: Qt.resolvedUrl("BaziPage.qml")

    onVisibleChanged: if (visible) built = true
    Component.onCompleted: if (visible) built = true

    function create() {
        AppContainer.baziCreate.reset()
        Router.push(baziPageUrl, { record: null })
    }

    function openRecord(record) {
        AppContainer.baziCreate.setRecord(record)
        Router.push(baziPageUrl, { record: record })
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
    onBuiltChanged: if (built && !body.item) body.setSource(Qt.resolvedUrl("BaziListBody.qml"), { page: page })
}
