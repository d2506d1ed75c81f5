import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// One destination of the rail or the drawer: an icon in a pill, with its label beside
// it when extended. Deliberately light (no full delegate control): eight of these are
// built before the first frame.
Item {
    id: item

    property string label
    property string iconKind
    property bool selected: false
    property bool extended: true

    signal activated()

    height: 56
    // Reachable by Tab and chosen with Space or Enter like a button; the window's focus ring
    // reads visualFocus.
    activeFocusOnTab: true
    readonly property bool visualFocus: activeFocus
    readonly property bool hovered: hover.hovered
    Keys.onSpacePressed: activated()
    Keys.onReturnPressed: activated()
    Keys.onEnterPressed: activated()
    Accessible.role: Accessible.Button
    Accessible.name: label

    Rectangle {
        id: pill
        anchors.verticalCenter: parent.verticalCenter
        x: item.extended ? 8 : (parent.width - width) / 2
        width: item.extended ? parent.width - 16 : 56
        height: 32
        radius: 16
        color: item.selected ? Theme.navPill(item.Material.theme === Material.Dark)
                             : hover.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.12) : "transparent"
    }
    NavIcon {
        id: glyph
        anchors.verticalCenter: parent.verticalCenter
        x: item.extended ? 24 : (parent.width - width) / 2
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

    HoverHandler {
        id: hover
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        onTapped: item.activated()
    }
    // Beside the compact rail, not above the entry, so it never hides the entry above.
    Hint {
        text: item.label
        shown: !item.extended
        besideRight: true
    }
}
