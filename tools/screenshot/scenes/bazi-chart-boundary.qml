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
        const d = AppContainer.baziCreate
        d.reset()
        d.setName("李明远")
        d.setGender(1)
        d.setDate(ChineseCalendar.makeDateTime(2024, 2, 4, 16, 20))
        d.setIsSolar(false)
        d.setSummary("事业宫旺，早年奔波，中年有成。")
        d.setTags(["事业", "婚姻"])
        d.start()
        Router.push(pageComponent, { record: null, showingChart: true })
    }
}
