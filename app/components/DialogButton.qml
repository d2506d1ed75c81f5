import QtQuick
import QtQuick.Controls
import App

// A flat button of a dialog's button box. A Qt Quick button answers only Space; on the
// desktop Enter and Return press the focused button as well, whichever button that is,
// and before any window shortcut on Enter sees the key.
Button {
    id: button

    flat: true

    function isEnter(event) {
        const plain = (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
        return plain && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
    }

    Keys.onShortcutOverride: event => event.accepted = button.enabled && isEnter(event)
    Keys.onPressed: event => {
        if (!button.enabled || !isEnter(event))
            return
        event.accepted = true
        // The box acts on the button's clicked(), as it does for a tap.
        button.clicked()
    }
}
