import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The signed-in account: its name and e-mail address, the password reset and e-mail
// change mails, the verification mail, deleting the account, and signing out.
FormPage {
    id: page
    objectName: "userSettingsPage"
    titleText: "用户设置"

    // The sign-in state shown (the app's own; screenshot scenes hand in a stand-in).
    property var auth: AppContainer.auth
    readonly property string email: auth.email
    readonly property bool dark: Material.theme === Material.Dark
    readonly property var life: ({ alive: true })
    readonly property alias signOutDialog: signOutDialog
    Component.onDestruction: life.alive = false

    TextController { id: newEmail }

    function changePassword() {
        if (email.length === 0) {
            Messages.show("未获取到登录邮箱，请重新登录后再试", 3000, true)
            return
        }
        passwordDialog.open()
    }

    function sendPasswordReset() {
        passwordDialog.busy = true
        passwordDialog.errorText = ""
        const life = page.life
        const messages = Messages
        auth.requestPasswordResetFor(email, (ok, status, message) => {
            if (ok)
                messages.show("已发送重置密码邮件至您的邮箱，请进入邮箱进行后续操作", 4000, true)
            if (!life.alive)
                return
            passwordDialog.busy = false
            if (ok)
                passwordDialog.close()
            else
                passwordDialog.errorText = "处理失败: " + message
        })
    }

    function sendVerification() {
        const address = email
        verifyDialog.close()
        const messages = Messages
        auth.requestVerificationFor(address, (ok, status, message) => {
            if (!ok)
                messages.show("处理失败: " + message, 4000, true)
        })
    }

    function sendEmailChange() {
        if (!newEmailField.validate())
            return
        const address = newEmail.text
        emailDialog.close()
        const messages = Messages
        auth.requestEmailChangeFor(address, (ok, status, message) => {
            messages.show(ok ? "已发送验证邮件至您的新邮箱，请进入邮箱进行后续操作" : message, 4000, true)
        })
    }

    function deleteAccount() {
        auth.removeAccount()
        deleteDialog.close()
        leave()
    }

    function signOut() {
        auth.signOut()
        if (clearBox.value) {
            AppContainer.liuyaoList.clear()
            AppContainer.baziList.clear()
            AppContainer.qimenList.clear()
        }
        signOutDialog.close()
        leave()
    }

    QuorCard {
        inset: 0
        insetTop: 4
        insetBottom: 4
        margin: 0
        Layout.fillWidth: true

        ColumnLayout {
            width: parent.width
            spacing: 0

            EntryRow {
                objectName: "usernameEntry"
                title: "用户名"
                subtitle: page.auth.username
                trailing: ""
                interactive: false
                Layout.fillWidth: true
            }
            EntryRow {
                objectName: "passwordEntry"
                title: "密码修改"
                Layout.fillWidth: true
                onClicked: page.changePassword()
            }
            EntryRow {
                objectName: "verifyEntry"
                title: "邮箱验证"
                visible: !page.auth.verified
                Layout.fillWidth: true
                onClicked: verifyDialog.open()
            }
            EntryRow {
                objectName: "emailEntry"
                title: "邮箱修改"
                subtitle: page.auth.email
                Layout.fillWidth: true
                onClicked: emailDialog.open()
            }
            EntryRow {
                objectName: "deleteEntry"
                title: "账号删除"
                danger: true
                Layout.fillWidth: true
                onClicked: deleteDialog.open()
            }
        }
    }

    Button {
        id: signOutButton
        objectName: "signOutButton"
        text: "退出登录"
        flat: true
        topInset: 0
        bottomInset: 0
        Layout.fillWidth: true
        Layout.preferredHeight: 50
        Material.foreground: Theme.red(page.dark)
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: signOutDialog.open()
        background: Rectangle {
            radius: 4
            color: signOutButton.down ? Qt.rgba(0.78, 0.16, 0.16, 0.12)
                   : signOutButton.hovered ? Qt.rgba(0.78, 0.16, 0.16, 0.06) : "transparent"
            border.width: 1
            border.color: Theme.red(page.dark)
        }
    }

    FormDialog {
        id: passwordDialog
        objectName: "passwordDialog"
        title: "重置密码"
        text: "将发送密码重置邮件至您登录邮箱进行重置操作"
        onAboutToShow: { busy = false; errorText = "" }
        onConfirm: page.sendPasswordReset()
    }

    FormDialog {
        id: verifyDialog
        objectName: "verifyDialog"
        title: "发送验证邮件"
        text: "将发送验证邮件至" + page.email + "，请进入邮箱进行后续操作"
        onConfirm: page.sendVerification()
    }

    FormDialog {
        id: emailDialog
        objectName: "emailDialog"
        title: "修改邮箱"
        initialFocus: newEmailField.field
        onAboutToShow: { newEmail.text = ""; newEmailField.errorText = "" }
        onConfirm: page.sendEmailChange()

        FormTextField {
            id: newEmailField
            objectName: "newEmailField"
            controller: newEmail
            hintText: "输入新邮箱地址"
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            validator: text => EmailChecker.isValidEmail(text) ? "" : "请输入正确的邮箱地址"
            Layout.fillWidth: true
            onAccepted: emailDialog.tryConfirm()
        }
    }

    FormDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        title: "删除账号！"
        text: "删除账号将同时删除您的所有云端数据！此操作不可逆，请谨慎操作，确认删除账号？"
        onConfirm: page.deleteAccount()
    }

    FormDialog {
        id: signOutDialog
        objectName: "signOutDialog"
        title: "退出登录？"
        text: "退出登录后数据仍将保存在云端"
        confirmText: "确定"
        onAboutToShow: clearBox.value = false
        onConfirm: page.signOut()

        readonly property alias clearBox: clearBox

        CheckboxLabel {
            id: clearBox
            objectName: "clearLocalData"
        }
    }
}
