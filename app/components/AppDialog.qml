import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// The base of the app's dialogs: modal, centred, keyboard focus inside, a shade that darkens
// the screen in both modes, and Alt+Left closing it like Esc.
Dialog {
    id: dialog

    readonly property bool dark: Material.theme === Material.Dark

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    Overlay.modal: Rectangle { color: Theme.dim(dialog.dark) }

    property Shortcut backKey: Shortcut {
        sequence: "Alt+Left"
        enabled: dialog.opened
        onActivated: dialog.close()
    }
}
