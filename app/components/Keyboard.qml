pragma Singleton
import QtQuick

// The keys that act on a focused tap target (a tappable text, line or stem) the way a tap
// does: Enter, Return and Space. Such a target also claims Enter before the window's
// shortcuts see it, so that a screen-wide "Enter starts" leaves a focused target alone.
QtObject {
    function activates(event) {
        const plain = (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
        return plain && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
    }
}
