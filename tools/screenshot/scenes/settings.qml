import QtQuick
import App

// The colour-mode settings over the Mine tab.
MyApp {
    Component {
        id: pageComponent
        SettingsPage {}
    }
    Component.onCompleted: Qt.callLater(setUp)
    function setUp() {
        navigation().select(3)
        Router.push(pageComponent)
    }
}
