import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The app bar of a chart screen: the back arrow (through the screen's unsaved-work guard),
// the title, an optional name beside it, copy, save and delete while they apply, and the
// chart's other ways out of the app (image, PDF, print) in the "更多" menu while a chart shows.
ToolBar {
    id: bar

    property string title
    // Shown beside the title while `nameShown`; the space stays empty otherwise.
    property string name: ""
    property bool nameShown: false
    property bool canCopy: false
    property bool canSave: false
    property bool canDelete: false
    property bool canExport: false
    readonly property alias moreMenu: moreMenu

    signal copyClicked()
    signal saveClicked()
    signal deleteClicked()
    signal exportImageClicked()
    signal exportPdfClicked()
    signal printClicked()

    // The screen's own background, so the bar reads as part of the page.
    Material.background: parent ? parent.Material.backgroundColor : "transparent"
    Material.elevation: 0

    RowLayout {
        anchors.fill: parent
        ToolButton {
            objectName: "pageBack"
            text: Icons.glyph("arrow_upward")
            font.family: Icons.family
            font.pixelSize: 22
            rotation: -90
            onClicked: Router.back()
            Hint { text: "返回" }
        }
        Label {
            text: bar.title
            font.pixelSize: 20
            font.weight: Font.Medium
        }
        Label {
            objectName: "titleName"
            Layout.fillWidth: true
            Layout.leftMargin: 8
            visible: bar.nameShown
            text: bar.name
            elide: Text.ElideRight
            font.pixelSize: 18
            color: Theme.hint(bar.Material.theme === Material.Dark)
        }
        Item { Layout.fillWidth: true; visible: !bar.nameShown }
        ToolButton {
            objectName: "copyAction"
            visible: bar.canCopy
            text: Icons.glyph("content_copy")
            font.family: Icons.family
            font.pixelSize: 22
            onClicked: bar.copyClicked()
            Hint { text: "复制文字 (Ctrl+C)" }
        }
        ToolButton {
            objectName: "saveAction"
            visible: bar.canSave
            text: Icons.glyph("save")
            font.family: Icons.family
            font.pixelSize: 22
            onClicked: bar.saveClicked()
            Hint { text: "保存 (Ctrl+S)" }
        }
        ToolButton {
            objectName: "deleteButton"
            visible: bar.canDelete
            text: Icons.glyph("delete")
            font.family: Icons.family
            font.pixelSize: 22
            onClicked: bar.deleteClicked()
            Hint { text: "删除" }
        }
        ToolButton {
            id: moreButton
            objectName: "moreActions"
            visible: bar.canExport
            // The vertical ellipsis of the text face: the icon font has no "more" glyph.
            text: "\u22ee"
            font.pixelSize: 24
            font.weight: Font.Bold
            Accessible.name: "更多操作"
            onClicked: moreMenu.open()
            Hint { text: "更多" }

            Menu {
                id: moreMenu
                objectName: "moreMenu"
                y: moreButton.height
                MenuItem {
                    objectName: "exportImageAction"
                    text: "导出图片 (Ctrl+E)"
                    onTriggered: bar.exportImageClicked()
                }
                MenuItem {
                    objectName: "exportPdfAction"
                    text: "导出PDF"
                    onTriggered: bar.exportPdfClicked()
                }
                MenuItem {
                    objectName: "printAction"
                    text: "打印 (Ctrl+P)"
                    onTriggered: bar.printClicked()
                }
            }
        }
    }
}
