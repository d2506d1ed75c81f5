import QtQuick
import App
import "SceneFind.js" as Scene

// The sign-up screen after "注册" with a filled name and address and a short password.
MyApp {
    Component {
        id: pageComponent
        SignUpPage {}
    }
    Component.onCompleted: Qt.callLater(setUp)
    function setUp() {
        const page = Router.push(pageComponent)
        Scene.find(page, "userNameField").controller.text = "tessory_user"
        Scene.find(page, "emailField").controller.text = "user@example.com"
        Scene.find(page, "passwordField").controller.text = "short"
        page.signUp()
    }
}
