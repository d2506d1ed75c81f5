import QtQuick
import App

MyApp {
    Component {
        id: pageComponent
        LiuyaoPage {}
    }
    Component.onCompleted: Qt.callLater(setUp)
    function setUp() {
        navigation().select(0)
        Router.push(pageComponent, { record: null, ganzhiMode: true, monthText: "寅月", dayText: "甲丑" })
        Qt.callLater(() => Router.stack.currentItem.input.start())
    }
}
