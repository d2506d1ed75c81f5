import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// A question with "取消" and "确定"; "确定" emits confirmed() and closes the dialog.
// The question mostly guards something that cannot be undone, so it opens with "取消"
// focused: Enter right away keeps everything, Tab then Enter confirms. Enter presses the
// focused button; Esc and Alt+Left cancel.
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
        DialogButton {
            id: cancelButton
            objectName: "cancelButton"
            text: "取消"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        DialogButton {
            objectName: "okButton"
            text: "确定"
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
        onAccepted: { confirm.confirmed(); confirm.close() }
        onRejected: confirm.close()
    }

    onOpened: cancelButton.forceActiveFocus(Qt.TabFocusReason)
}
