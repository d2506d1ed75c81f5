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
        AppContainer.liuyaoCreate.reset()
        AppContainer.liuyaoCreate.setGanzhiDate("寅月", "甲丑")
        Router.push(pageComponent, { record: null })
        Qt.callLater(() => Router.stack.currentItem.input.start())
    }
}
