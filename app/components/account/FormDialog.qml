import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// A dialog of the account screens: a text, optional content (a field, a check box), a
// failure line, and the buttons "取消" and `confirmText`. "取消", Esc and Alt+Left close
// it; the confirm button (and Enter on it or in a field of the dialog) emits confirm() and
// leaves closing to the screen. While
// `busy` both buttons are disabled and a small progress ring replaces the confirm text.
AppDialog {
    id: formDialog

    property string text
    property string confirmText: "确认"
    property bool busy: false
    property string errorText: ""
    // What takes the keyboard focus when the dialog opens; the confirm button by default.
    property Item initialFocus: null
    default property alias content: extra.data

    signal confirm()

    function tryConfirm() {
        if (!busy)
            confirm()
    }

    width: Math.min(parent ? parent.width - 48 : 420, 420)
    closePolicy: busy ? Popup.NoAutoClose : Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onOpened: (initialFocus || confirmButton).forceActiveFocus(Qt.TabFocusReason)

    ColumnLayout {
        width: parent.width
        spacing: 12

        Label {
            objectName: "dialogText"
            text: formDialog.text
            visible: text.length > 0
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        ColumnLayout {
            id: extra
            spacing: 8
            Layout.fillWidth: true
        }
        ErrorText {
            objectName: "dialogError"
            text: formDialog.errorText
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }

    // Both buttons act through their own handlers: an accept role would close the dialog
    // before the screen could keep it open (a refused field, a request still running).
    footer: DialogButtonBox {
        Button {
            objectName: "cancelButton"
            text: "取消"
            flat: true
            enabled: !formDialog.busy
            DialogButtonBox.buttonRole: DialogButtonBox.ActionRole
            onClicked: formDialog.close()
            Keys.onReturnPressed: formDialog.close()
            Keys.onEnterPressed: formDialog.close()
        }
        Button {
            id: confirmButton
            objectName: "confirmButton"
            text: formDialog.busy ? "" : formDialog.confirmText
            flat: true
            enabled: !formDialog.busy
            Accessible.name: formDialog.confirmText
            DialogButtonBox.buttonRole: DialogButtonBox.ActionRole
            onClicked: formDialog.tryConfirm()
            Keys.onReturnPressed: formDialog.tryConfirm()
            Keys.onEnterPressed: formDialog.tryConfirm()

            BusyIndicator {
                objectName: "busyRing"
                anchors.centerIn: parent
                width: 26
                height: 26
                visible: formDialog.busy
                running: formDialog.busy
            }
        }
    }
}
