import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// The base of the app's dialogs: modal, centred, keyboard focus inside, a shade that darkens
// the screen in both modes, and Alt+Left closing it like Esc. Once closed, the keyboard
// focus goes back to the control that had it when the dialog opened.
Dialog {
    id: dialog

    readonly property bool dark: Material.theme === Material.Dark

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    Overlay.modal: Rectangle { color: Theme.dim(dialog.dark) }

    // The control focused when the dialog opened. A popup, once closed, hands the focus to
    // the window's content as a whole, and the next Tab would start from the top.
    // It gets it back for the same reason, so a control focused by a click shows no ring.
    property Item opener: null
    property int openerReason: Qt.OtherFocusReason
    onAboutToShow: {
        opener = parent ? parent.Window.activeFocusItem : null
        openerReason = opener && opener.focusReason !== undefined ? opener.focusReason : Qt.OtherFocusReason
    }
    onClosed: {
        const back = opener
        opener = null
        // Not onto a screen that is being left, nor a control that went away meanwhile
        // (a deleted record's list reloads, and puts its own focus back).
        if (!back || !back.visible || !back.enabled || (Router.stack && Router.stack.busy))
            return
        back.forceActiveFocus(openerReason)
        // The popup may have handed it back already, as a popup's focus: the ring then
        // would not show where it showed before.
        if (back.activeFocus && back.focusReason !== undefined)
            back.focusReason = openerReason
    }

    property Shortcut backKey: Shortcut {
        sequence: "Alt+Left"
        enabled: dialog.opened
        onActivated: dialog.close()
    }
}
