import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// Sign in with a user name or e-mail address and a password; from here the user can also
// sign up and ask for a password reset mail.
FormPage {
    id: page
    objectName: "signInPage"
    titleText: "登录"

    property bool busy: false
    // Answers may come after the screen has closed; they look here first.
    readonly property var life: ({ alive: true })
    Component.onDestruction: life.alive = false
    readonly property alias resetDialog: resetDialog

    TextController { id: loginName }
    TextController { id: password }
    TextController { id: resetEmail }

    StackView.onActivated: loginField.focusField()

    function signIn() {
        if (busy)
            return
        const nameValid = loginField.validate()
        const passwordValid = passwordField.validate()
        if (!nameValid || !passwordValid) {
            (nameValid ? passwordField : loginField).focusField()
            return
        }
        busy = true
        const life = page.life
        const messages = Messages
        AppContainer.auth.loginFor(loginName.text, password.text, (success, message) => {
            if (life.alive)
                page.busy = false
            if (success) {
                if (life.alive)
                    page.leave()
            } else {
                messages.show(message.length > 0 ? message : "登录失败", 3000, true)
            }
        })
    }

    function openReset() {
        resetDialog.open()
    }

    function sendReset(email) {
        const messages = Messages
        messages.show("正在处理...", 60000, true, { busy: true })
        AppContainer.auth.requestPasswordResetFor(email, (ok, status, message) => {
            if (ok)
                messages.show("已发送重置密码邮件至您的邮箱", 4000, true)
            else if (status === 404)
                messages.show("该邮箱未注册账号", 4000, true)
            else
                messages.show("处理失败: " + message, 4000, true)
        })
    }

    AppIconImage { objectName: "appIcon" }

    QuorCard {
        inset: 16
        margin: 0
        Layout.fillWidth: true

        ColumnLayout {
            width: parent.width
            spacing: 12

            FormTextField {
                id: loginField
                objectName: "loginNameField"
                controller: loginName
                labelText: "登录名"
                hintText: "用户名或邮箱"
                validator: text => text.length < 3 ? "登录名不能少于3位" : ""
                Layout.fillWidth: true
                onAccepted: page.signIn()
            }
            PasswordFormField {
                id: passwordField
                objectName: "passwordField"
                controller: password
                validator: text => text.length < 8 ? "密码不能少于8位" : ""
                Layout.fillWidth: true
                onAccepted: page.signIn()
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true

        Button {
            objectName: "signUpButton"
            text: "注册新账号"
            flat: true
            highlighted: true
            onClicked: Router.push(signUpComponent)
        }
        Item { Layout.fillWidth: true }
        Button {
            objectName: "forgotButton"
            text: "忘记密码？"
            flat: true
            highlighted: true
            onClicked: page.openReset()
        }
    }

    PrivacyLine {
        lead: "登录即表示您同意"
        Layout.alignment: Qt.AlignHCenter
    }

    BusyButton {
        objectName: "signInButton"
        label: "登录"
        busy: page.busy
        topInset: 0
        bottomInset: 0
        Layout.fillWidth: true
        Layout.preferredHeight: 50
        onClicked: page.signIn()
    }

    Component {
        id: signUpComponent
        SignUpPage {}
    }

    FormDialog {
        id: resetDialog
        objectName: "resetDialog"
        title: "重置密码"
        initialFocus: resetField.field

        onAboutToShow: {
            busy = false
            resetEmail.text = ""
            resetField.errorText = ""
        }
        // The dialog shows its ring for a moment before it hands the address back.
        onConfirm: {
            if (!resetField.validate())
                return
            busy = true
            handBack.restart()
        }

        FormTextField {
            id: resetField
            objectName: "resetEmailField"
            controller: resetEmail
            hintText: "输入注册邮箱"
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            validator: text => EmailChecker.isValidEmail(text) ? "" : "请输入正确的邮箱地址"
            Layout.fillWidth: true
            onAccepted: resetDialog.tryConfirm()
        }

        Timer {
            id: handBack
            interval: 300
            onTriggered: {
                const email = resetEmail.text
                resetDialog.close()
                page.sendReset(email)
            }
        }
    }
}
