import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// The line above a record list while cards are selected: how many, and what can be done
// with all of them at once. Esc (or the close button) ends the selection.
//
// `body` offers: selectedCount, dark, page.list, selectAll(), clearSelection(),
// askDeleteSelected(), exportSelectedPdf(), exportSelectedWorkbook().
Rectangle {
    id: bar

    required property Item body

    objectName: "selectionBar"
    implicitHeight: 48
    color: Theme.navPill(body.dark)

    // Each batch action as an icon button with its name as tooltip and accessible name.
    component Action: ToolButton {
        required property string glyph
        required property string name
        font.family: Icons.family
        font.pixelSize: 22
        text: Icons.glyph(glyph)
        Accessible.name: name
        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
        Hint { text: parent ? parent.name : "" }
    }

    ToolButton {
        id: closeButton
        objectName: "clearSelectionButton"
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        font.family: Icons.family
        font.pixelSize: 22
        text: Icons.glyph("close")
        Accessible.name: "取消选择"
        onClicked: bar.body.clearSelection()
        Hint { text: "取消选择 (Esc)" }
    }

    Label {
        objectName: "selectionCountText"
        anchors.left: closeButton.right
        anchors.leftMargin: 4
        anchors.right: actions.left
        anchors.verticalCenter: parent.verticalCenter
        elide: Text.ElideRight
        font.pixelSize: 16
        text: "已选 " + bar.body.selectedCount + " 条"
    }

    Row {
        id: actions
        anchors.right: parent.right
        anchors.rightMargin: 4
        height: parent.height

        Action {
            objectName: "selectAllButton"
            glyph: "select_all"
            name: "全选 (Ctrl+A)"
            enabled: bar.body.selectedCount < bar.body.page.list.count
            onClicked: bar.body.selectAll()
        }
        Action {
            objectName: "exportSelectedPdfButton"
            glyph: "picture_as_pdf"
            name: "导出PDF"
            onClicked: bar.body.exportSelectedPdf()
        }
        Action {
            objectName: "exportSelectedWorkbookButton"
            glyph: "table_view"
            name: "导出Excel"
            onClicked: bar.body.exportSelectedWorkbook()
        }
        Action {
            objectName: "deleteSelectedButton"
            glyph: "delete"
            name: "删除所选 (Delete)"
            onClicked: bar.body.askDeleteSelected()
        }
    }
}
