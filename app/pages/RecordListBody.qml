import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The views of a record list screen, built when the tab is first shown. The page gives the
// texts of its kind (searchHint, emptyTitle, emptySubtitle) and its card (cardDelegate).
Item {
    id: bodyRoot
    required property var page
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
                hintText: page.searchHint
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
            title: page.emptyTitle
            subtitle: page.emptySubtitle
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

            delegate: page.cardDelegate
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
