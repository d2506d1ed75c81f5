import QtQuick
import App

// The QR picture of the official site.
MyApp {
    Component {
        id: pageComponent
        FullscreenImagePage {}
    }
    Component.onCompleted: Qt.callLater(setUp)
    function setUp() {
        navigation().select(3)
        Router.push(pageComponent,
                    { image: "assets/images/wechat.png" })
    }
}
