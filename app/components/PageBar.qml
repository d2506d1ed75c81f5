import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The app bar of a pushed page: the back arrow (the same as Esc and Alt+Left) and a title.
ToolBar {
    id: bar

    property string title: ""
    default property alias actions: extra.data

    // The page's own surface, as the chart screens' bars: the theme's text colours then
    // keep their contrast in both modes.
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
            Accessible.name: "返回"
            onClicked: Router.back()
        }
        Label {
            text: bar.title
            font.pixelSize: 20
            font.weight: Font.Medium
            Layout.fillWidth: true
        }
        RowLayout { id: extra }
    }
}
