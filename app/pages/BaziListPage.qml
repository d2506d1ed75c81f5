import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The BaZi record list: search with the record count, the filter drawer, the add button
// and the cards. The other two kinds follow the same design.
Page {
    id: page
    objectName: "baziListPage"

    readonly property var list: AppContainer.baziList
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

    function openFilter() {
        // kind 1 is FilterOptionType.bazi: Qt 6.4 does not expose the enum of a C++
        // namespace to QML.
        if (!drawerLoader.item)
            drawerLoader.setSource(Qt.resolvedUrl("../components/ListFilterDrawer.qml"),
                                   { objectName: "filterDrawer", kind: 1, list: page.list })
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

    Loader {
        id: body
        anchors.fill: parent
        active: page.built
        sourceComponent: Item {
            readonly property alias listView: listView

            ToolBar {
                id: topBar
                width: parent.width
                Material.background: page.Material.backgroundColor
                Material.elevation: 0
                implicitHeight: 72

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 4
                    ClearableTextField {
                        id: searchField
                        objectName: "searchField"
                        Layout.fillWidth: true
                        controller: page.searchController
                        labelText: "搜索(共 " + page.total + " 条记录)"
                        hintText: "输入命主姓名、标签、四柱，支持模糊匹配"
                        onChanged: text => page.list.search(text.trim())
                        onClear: page.list.invalidate()
                    }
                    ToolButton {
                        objectName: "filterButton"
                        text: Icons.glyph("filter_list")
                        font.family: Icons.family
                        font.pixelSize: 24
                        onClicked: page.openFilter()
                    }
                }
            }

            Item {
                anchors.fill: parent
                anchors.topMargin: topBar.height

                BusyIndicator {
                    objectName: "loading"
                    anchors.centerIn: parent
                    running: visible
                    visible: page.list.status === RecordList.Loading
                }

                Label {
                    objectName: "errorText"
                    anchors.centerIn: parent
                    width: parent.width - 48
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    visible: page.list.status === RecordList.Failure
                    text: "Error: " + page.list.errorText
                }

                ListEmpty {
                    objectName: "emptyState"
                    anchors.fill: parent
                    visible: page.list.status === RecordList.Data && page.list.count === 0
                    title: "暂无八字数据"
                    subtitle: "高效管理八字数据，点击添加"
                    onTap: page.create()
                }

                ListView {
                    id: listView
                    objectName: "recordList"
                    anchors.fill: parent
                    anchors.margins: 4
                    visible: page.list.status === RecordList.Data && page.list.count > 0
                    model: page.list.model
                    reuseItems: true
                    boundsBehavior: Flickable.DragOverBounds
                    ScrollBar.vertical: ScrollBar {}
                    // Dragging the list takes the focus from the search field.
                    onMovementStarted: if (searchField.field.activeFocus) listView.forceActiveFocus()
                    onDragEnded: if (contentY < -72 && !page.refreshing) page.refresh()

                    header: Item {
                        width: listView.width
                        height: page.refreshing ? 48 : 0
                        BusyIndicator {
                            objectName: "refreshIndicator"
                            anchors.centerIn: parent
                            running: page.refreshing
                            visible: page.refreshing
                            height: 40
                            width: 40
                        }
                    }

                    delegate: BaziListItem {
                        required property var model
                        width: listView.width
                        name: model.name
                        siZhu: model.siZhu
                        tags: model.tags
                        date: model.date
                        isLunar: model.isLunar
                        onTap: page.openRecord(model.record)
                    }
                }

                RoundButton {
                    objectName: "addButton"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 20
                    width: 56
                    height: 56
                    Material.background: Material.accentColor
                    Material.foreground: "white"
                    Material.elevation: 6
                    text: Icons.glyph("add")
                    font.family: Icons.family
                    font.pixelSize: 26
                    onClicked: page.create()
                }
            }
        }
    }
}
