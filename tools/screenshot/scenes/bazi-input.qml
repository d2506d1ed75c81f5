import QtQuick
import App

MyApp {
    Component {
        id: pageComponent
        BaziPage {}
    }
    Component.onCompleted: Qt.callLater(setUp)
    function setUp() {
        navigation().select(1)
        AppContainer.baziCreate.reset()
        AppContainer.baziCreate.setName("李明远")
        AppContainer.baziCreate.setIsSolar(true)
        AppContainer.baziCreate.setRegion("南山区", 113.938)
        AppContainer.baziCreate.setDateAndLunar(ChineseCalendar.makeDateTime(2023, 4, 1, 8, 30), true)
        Router.push(pageComponent, { record: null })
    }
}
