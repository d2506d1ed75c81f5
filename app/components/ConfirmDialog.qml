import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// A question with "取消" and "确定"; "确定" emits confirmed() and closes the dialog.
// Enter confirms, Esc and Alt+Left cancel.
AppDialog {
    id: confirm

    property string text

    signal confirmed()

    title: "提醒"

    Label {
        objectName: "confirmText"
        text: confirm.text
        wrapMode: Text.Wrap
    }

    footer: DialogButtonBox {
        Button { objectName: "cancelButton"; text: "取消"; flat: true; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
        Button {
            id: okButton
            objectName: "okButton"
            text: "确定"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
        onAccepted: { confirm.confirmed(); confirm.close() }
        onRejected: confirm.close()
    }

    onOpened: okButton.forceActiveFocus(Qt.TabFocusReason)
    property Shortcut enterKey: Shortcut {
        sequences: ["Return", "Enter"]
        enabled: confirm.opened
        onActivated: { confirm.confirmed(); confirm.close() }
    }
}
