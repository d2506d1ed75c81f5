import QtQuick
import App

// The sign-in screen, empty, as the Mine tab opens it.
MyApp {
    Component {
        id: pageComponent
        SignInPage {}
    }
    Component.onCompleted: Qt.callLater(() => Router.push(pageComponent))
}
