import QtQuick
import App

// The sign-out question with its check box ticked.
MyApp {
    AccountStandIn { id: standIn }
    Component {
        id: pageComponent
        UserSettingsPage { auth: standIn }
    }
    Component.onCompleted: Qt.callLater(setUp)
    function setUp() {
        const page = Router.push(pageComponent)
        page.signOutDialog.open()
        page.signOutDialog.clearBox.value = true
    }
}
