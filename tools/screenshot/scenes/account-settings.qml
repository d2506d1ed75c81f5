import QtQuick
import App

// The account screen of a signed-in user whose address is not verified yet.
MyApp {
    AccountStandIn { id: standIn }
    Component {
        id: pageComponent
        UserSettingsPage { auth: standIn }
    }
    Component.onCompleted: Qt.callLater(() => Router.push(pageComponent))
}
