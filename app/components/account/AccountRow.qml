import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// The account row of the Mine tab. Signed out (or while the sign-in is still being read):
// "登录", leading to the sign-in screen. Signed in: the user's name, leading to the account
// screen, with how many changes still wait to reach the backend. It follows every change of
// the sign-in and of that number.
EntryRow {
    id: accountRow
    objectName: "accountRow"

    // The sign-in state shown (the app's own; screenshot scenes hand in a stand-in).
    property var auth: AppContainer.auth
    readonly property bool signedIn: auth.signedIn === true
    // Writes that have not reached the backend yet (a stand-in may hand in its own).
    property int pendingCount: AppContainer.syncState.pendingCount

    function goSignInPage() { return Router.push(signInComponent) }
    function goUserSettingsPage() { return Router.push(userSettingsComponent) }

    width: parent ? parent.width : implicitWidth
    iconName: signedIn ? "sync" : "cloud_sync"
    iconColor: signedIn ? Theme.green(dark) : Material.foreground
    title: !signedIn ? "登录" : auth.username.length > 0 ? auth.username : auth.email
    subtitle: !signedIn ? "登录后数据将自动同步到云端"
            : pendingCount > 0 ? pendingCount + " 条修改待同步" : "数据已安全同步至云端"
    onClicked: signedIn ? goUserSettingsPage() : goSignInPage()

    Component {
        id: signInComponent
        SignInPage {}
    }
    Component {
        id: userSettingsComponent
        UserSettingsPage { auth: accountRow.auth }
    }
}
