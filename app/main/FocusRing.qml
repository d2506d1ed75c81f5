import QtQuick
import QtQuick.Controls
import App

// An outline around the control that took keyboard focus by Tab or a shortcut. Material
// marks such a control only with a faint tint. It sits in the overlay, so it also shows
// over dialogs and drawers; while shown it follows the control as the screen scrolls.
Rectangle {
    id: ring
    objectName: "focusRing"

    required property var window
    readonly property var target: window.activeFocusItem
    readonly property bool shown: target !== null && target.visualFocus === true && target.visible

    parent: window.Overlay.overlay
    z: 10000
    visible: shown
    color: "transparent"
    radius: 6
    border.width: 2
    border.color: Theme.focusRing(window.dark)

    function follow() {
        if (!shown || !parent)
            return
        // The bounds as shown: the back arrow is a turned button, whose own corner lies
        // elsewhere on screen.
        // Kept inside the window: a button at its edge (the back arrow at the top left)
        // would lose two sides of its ring.
        const r = target.mapToItem(parent, 0, 0, target.width, target.height)
        const left = Math.max(0, r.x - 3)
        const top = Math.max(0, r.y - 3)
        x = left
        y = top
        width = Math.min(parent.width, r.x + r.width + 3) - left
        height = Math.min(parent.height, r.y + r.height + 3) - top
    }
    onTargetChanged: follow()
    onShownChanged: follow()

    Timer {
        interval: 100
        repeat: true
        running: ring.shown
        onTriggered: ring.follow()
    }
}
