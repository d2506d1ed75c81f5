import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The app bar of a chart screen: the back arrow (through the screen's unsaved-work guard),
// the title, an optional name beside it, and copy, save and delete while they apply.
ToolBar {
    id: bar

    property string title
    // Shown beside the title while `nameShown`; the space stays empty otherwise.
    property string name: ""
    property bool nameShown: false
    property bool canCopy: false
    property bool canSave: false
    property bool canDelete: false

    signal copyClicked()
    signal saveClicked()
    signal deleteClicked()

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
    }
}
