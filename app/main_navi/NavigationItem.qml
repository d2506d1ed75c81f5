import QtQuick
import App
import QtQuick.Controls
import QtQuick.Controls.Material

// One destination of the rail or the drawer: an icon in a pill, with its label beside
// it when extended.
ItemDelegate {
    id: item

    property string label
    property string iconKind
    property bool selected: false
    property bool extended: true

    signal activated()

    height: 56
    onClicked: activated()
    Accessible.name: label
    ToolTip.visible: !extended && hovered
    ToolTip.text: label
    ToolTip.delay: 600

    contentItem: Item {
        Rectangle {
            id: pill
            anchors.verticalCenter: parent.verticalCenter
            x: item.extended ? 0 : (parent.width - width) / 2
            width: item.extended ? parent.width : 56
            height: 32
            radius: 16
            color: item.selected ? Qt.rgba(0.40, 0.23, 0.72, item.Material.theme === Material.Dark ? 0.45 : 0.16)
                                 : "transparent"
        }
        NavIcon {
            id: glyph
            anchors.verticalCenter: parent.verticalCenter
            x: item.extended ? 16 : (parent.width - width) / 2
            kind: item.iconKind
            filled: item.selected
        }
        Label {
            visible: item.extended
            anchors.verticalCenter: parent.verticalCenter
            anchors.left: glyph.right
            anchors.leftMargin: 12
            text: item.label
            // Selection shows in the pill and the filled icon; a bold face here would load a
            // second CJK font file before the first frame.
            color: item.selected ? item.Material.accentColor : item.Material.foreground
        }
    }
}
