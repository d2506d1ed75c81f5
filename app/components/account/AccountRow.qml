import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// The account row of the Mine tab. Signed out (or while the sign-in is still being read):
// "登录", leading to the sign-in screen. Signed in: the user's name, leading to the account
// screen, with how many changes still wait to reach the backend and, once a sync has run,
// when the last one ended well ("上次同步 12月14日 21:05") or why the last one failed. It
// follows every change of the sign-in, of that number and of the sync state. Backend
// records the sync could not read show as "N 条云端记录无法读取"; "查看" (a Tab stop of its
// own) lists them with the reasons.
EntryRow {
    id: accountRow
    objectName: "accountRow"

    // The sign-in state shown (the app's own; screenshot scenes hand in a stand-in).
    property var auth: AppContainer.auth
    readonly property bool signedIn: auth.signedIn === true
    // The sync's state (the app's own; a stand-in may hand in its own).
    property var syncState: AppContainer.syncState
    // Writes that have not reached the backend yet (a stand-in may hand in its own).
    property int pendingCount: syncState.pendingCount
    readonly property string syncFailure: signedIn ? syncState.lastFailure : ""
    // Backend records the last good runs left alone (a stand-in may have none).
    readonly property int skippedCount: signedIn && syncState.skippedCount ? syncState.skippedCount : 0

    function goSignInPage() { return Router.push(signInComponent) }
    function goUserSettingsPage() { return Router.push(userSettingsComponent) }

    width: parent ? parent.width : implicitWidth
    iconName: signedIn ? "sync" : "cloud_sync"
    iconColor: signedIn ? Theme.green(dark) : Material.foreground
    title: !signedIn ? "登录" : auth.username.length > 0 ? auth.username : auth.email
    subtitle: !signedIn ? "登录后数据将自动同步到云端"
            : pendingCount > 0 ? pendingCount + " 条修改待同步" : "数据已安全同步至云端"
    note: !signedIn ? ""
        : syncFailure.length > 0 ? "同步失败：" + syncFailure
        : syncState.lastSyncText.length > 0 ? "上次同步 " + syncState.lastSyncText : ""
    noteWarns: syncFailure.length > 0
    alert: skippedCount > 0 ? skippedCount + " 条云端记录无法读取" : ""
    alertAction: skippedCount > 0 ? "查看" : ""
    onClicked: signedIn ? goUserSettingsPage() : goSignInPage()
    onAlertActivated: skippedDialog.open()

    SkippedRecordsDialog {
        id: skippedDialog
        records: accountRow.syncState.skippedRecords || []
    }

    Component {
        id: signInComponent
        SignInPage {}
    }
    Component {
        id: userSettingsComponent
        UserSettingsPage { auth: accountRow.auth }
    }
}
