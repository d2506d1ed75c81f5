pragma Singleton
import QtQuick

// The keys that act on a focused tap target (a tappable text, line or stem) the way a tap
// does: Enter, Return and Space. Such a target also claims Enter before the window's
// shortcuts see it, so that a screen-wide "Enter starts" leaves a focused target alone.
QtObject {
    // Focuses an entry of a scrolling form, first scrolling the form so the entry shows: a
    // refused entry is where the typing goes next, even when the form was scrolled away.
    function focusInView(flickable, item) {
        const top = item.mapToItem(flickable.contentItem, 0, 0).y
        if (top < flickable.contentY || top + item.height > flickable.contentY + flickable.height)
            flickable.contentY = Math.max(0, Math.min(top - 48, flickable.contentHeight - flickable.height))
        item.forceActiveFocus(Qt.OtherFocusReason)
    }

    // Scrolls `flickable` so that `item`, when it lies in it, shows whole (with a margin);
    // the focus stays where it is. For a screen that keeps the keyboard's focus in view.
    function reveal(flickable, item) {
        let inside = false
        for (let up = item; up && !inside; up = up.parent)
            inside = up === flickable.contentItem
        if (!inside)
            return
        const top = item.mapToItem(flickable.contentItem, 0, 0).y
        const bottom = top + item.height
        if (top < flickable.contentY)
            flickable.contentY = Math.max(0, top - 16)
        else if (bottom > flickable.contentY + flickable.height)
            flickable.contentY = Math.max(0, Math.min(flickable.contentHeight - flickable.height,
                                                      bottom - flickable.height + 16))
    }

    function activates(event) {
        const plain = (event.modifiers & ~Qt.KeypadModifier) === Qt.NoModifier
        return plain && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Space)
    }
}
