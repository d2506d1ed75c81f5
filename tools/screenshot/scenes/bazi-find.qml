import QtQuick
import App

// 四柱反查 with results: 甲子 丙寅 己巳 甲子, whose 1984 span starts at 立春's second, the
// keyboard on the year's stem.
MyApp {
    Component {
        id: pageComponent
        BaziFindPage {}
    }
    Component.onCompleted: Qt.callLater(setUp)
    function setUp() {
        navigation().select(1)
        const page = Router.push(pageComponent)
        // 甲子 丙寅 己巳 甲子 as stem and branch indexes.
        page.picks = [0, 0, 2, 2, 5, 5, 0, 0]
    }
}
