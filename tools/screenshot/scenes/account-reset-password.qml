import QtQuick
import App
import "SceneFind.js" as Scene

// The sign-in screen's password reset dialog, refusing an address without a domain.
MyApp {
    Component {
        id: pageComponent
        SignInPage {}
    }
    Component.onCompleted: Qt.callLater(setUp)
    function setUp() {
        const page = Router.push(pageComponent)
        page.resetDialog.open()
        const field = Scene.find(page.resetDialog.contentItem, "resetEmailField")
        field.controller.text = "user@example"
        field.validate()
    }
}
