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
        const r = target.mapToItem(parent, 0, 0, target.width, target.height)
        x = r.x - 3
        y = r.y - 3
        width = r.width + 6
        height = r.height + 6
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
