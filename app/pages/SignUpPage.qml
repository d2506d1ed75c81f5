import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// Create an account: user name, e-mail address and password. Signing up does not sign in;
// the screen goes back to the sign-in screen.
FormPage {
    id: page
    objectName: "signUpPage"
    titleText: "注册"

    property bool busy: false
    readonly property var life: ({ alive: true })
    Component.onDestruction: life.alive = false

    TextController { id: userName }
    TextController { id: email }
    TextController { id: password }

    StackView.onActivated: nameField.focusField()

    // An ASCII letter, digit or underscore first, then those and dots: an edit that breaks
    // this leaves the field empty.
    function filterUserName(text) {
        return /^[A-Za-z0-9_][A-Za-z0-9_.]*$/.test(text) ? text : ""
    }

    function emailRule(text) {
        if (text.length === 0)
            return "邮箱不能为空"
        return EmailChecker.isValidEmail(text) ? "" : "邮箱格式不正确"
    }

    function signUp() {
        if (busy)
            return
        const fields = [nameField, emailField, passwordField]
        const results = fields.map(field => field.validate())
        const firstInvalid = results.indexOf(false)
        if (firstInvalid >= 0) {
            fields[firstInvalid].focusField()
            return
        }
        busy = true
        const life = page.life
        const messages = Messages
        AppContainer.auth.signUpFor(email.text, password.text, userName.text, (success, message) => {
            if (life.alive)
                page.busy = false
            if (success) {
                if (life.alive)
                    page.leave()
                messages.show("注册成功，请前往登录", 4000, true)
            } else {
                messages.show(message.length > 0 ? message : "注册失败", 3000, true)
            }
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
                id: nameField
                objectName: "userNameField"
                controller: userName
                labelText: "用户名"
                hintText: "用于登录，长度不少于3位的非中文字符"
                filter: page.filterUserName
                validator: text => text.length < 3 ? "用户名不能少于3位" : ""
                Layout.fillWidth: true
                onAccepted: page.signUp()
            }
            FormTextField {
                id: emailField
                objectName: "emailField"
                controller: email
                labelText: "邮箱"
                hintText: "用于登录、找回密码等"
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                validator: page.emailRule
                Layout.fillWidth: true
                onAccepted: page.signUp()
            }
            PasswordFormField {
                id: passwordField
                objectName: "passwordField"
                controller: password
                validator: text => text.length < 8 ? "密码不能少于8位" : ""
                Layout.fillWidth: true
                onAccepted: page.signUp()
            }
        }
    }

    PrivacyLine {
        lead: "注册即表示您同意"
        Layout.alignment: Qt.AlignHCenter
    }

    BusyButton {
        objectName: "signUpButton"
        label: "注册"
        busy: page.busy
        topInset: 0
        bottomInset: 0
        Layout.fillWidth: true
        Layout.preferredHeight: 50
        onClicked: page.signUp()
    }
}
