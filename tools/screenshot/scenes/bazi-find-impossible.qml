import QtQuick
import App

// 四柱反查 refusing a combination no moment has: a 甲 year has no 戊寅 month.
MyApp {
    Component {
        id: pageComponent
        BaziFindPage {}
    }
    Component.onCompleted: Qt.callLater(setUp)
    function setUp() {
        navigation().select(1)
        const page = Router.push(pageComponent)
        page.picks = [0, 0, 4, 2, 5, 5, 0, 0]
    }
}
