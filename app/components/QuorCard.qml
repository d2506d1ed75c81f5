import QtQuick
import App
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl

// The card nearly every screen uses: rounded corners of 8, elevation 2, the content
// inside `inset`, `margin` outside. With `tappable` set, the whole card is a tap target
// with a ripple that emits tap(modifiers) (the keyboard modifiers held, for Ctrl/Shift-click
// selection); without it the card does not react. A `selected` card is tinted and checked.
Item {
    id: card

    property real inset: 8
    property real insetLeft: inset
    property real insetTop: inset
    property real insetRight: inset
    property real insetBottom: inset
    property real margin: 8
    property real marginLeft: margin
    property real marginTop: margin
    property real marginRight: margin
    property real marginBottom: margin
    property bool tappable: false
    // The keyboard's ring around the card: the current card of a focused list.
    property bool focusShown: false
    // Chosen for a batch action in a record list.
    property bool selected: false
    default property alias child: content.data

    signal tap(int modifiers)

    implicitWidth: content.childrenRect.width + insetLeft + insetRight + marginLeft + marginRight
    implicitHeight: content.childrenRect.height + insetTop + insetBottom + marginTop + marginBottom

    Rectangle {
        id: surface
        x: card.marginLeft
        y: card.marginTop
        width: card.width - card.marginLeft - card.marginRight
        height: card.height - card.marginTop - card.marginBottom
        radius: 8
        color: card.selected ? Theme.navPill(card.Material.theme === Material.Dark)
                             : Theme.card(card.Material.theme === Material.Dark)
        // A hairline keeps the card's edge visible where the shadow is faint; a selected
        // card's edge is the accent, so the state shows without colour alone.
        border.width: card.selected ? 2 : 1
        border.color: card.selected ? Theme.accent(card.Material.theme === Material.Dark)
                                    : Theme.cardBorder(card.Material.theme === Material.Dark)
        // The software renderer has no shader effects; the card then keeps only its edge.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: ElevationEffect { elevation: 2 }
    }

    // As the window's focus ring draws it around a control, around the card's surface.
    Rectangle {
        objectName: "cardFocusRing"
        visible: card.focusShown
        x: surface.x - 3
        y: surface.y - 3
        width: surface.width + 6
        height: surface.height + 6
        radius: surface.radius + 3
        color: "transparent"
        border.width: 2
        border.color: Theme.focusRing(card.Material.theme === Material.Dark)
    }

    MouseArea {
        id: tapArea
        anchors.fill: surface
        enabled: card.tappable
        onClicked: mouse => card.tap(mouse.modifiers)
    }

    Ripple {
        clip: true
        clipRadius: 8
        anchors.fill: surface
        pressed: tapArea.pressed
        anchor: tapArea
        active: card.tappable && (tapArea.pressed || tapArea.containsMouse)
        color: card.Material.rippleColor
    }

    // The check mark of a selected card, in its bottom right corner (the cards' last line,
    // the date, stands at the left).
    Loader {
        active: card.selected
        x: surface.x + surface.width - 32
        y: surface.y + surface.height - 32
        sourceComponent: MaterialIcon {
            objectName: "cardCheck"
            name: "check_circle"
            size: 22
            color: Theme.accent(card.Material.theme === Material.Dark)
        }
    }

    Item {
        id: content
        x: card.marginLeft + card.insetLeft
        y: card.marginTop + card.insetTop
        width: Math.max(0, card.width - x - card.marginRight - card.insetRight)
        height: Math.max(0, card.height - y - card.marginBottom - card.insetBottom)
    }
}
