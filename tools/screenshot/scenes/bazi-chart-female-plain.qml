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
        d.setName("王雪")
        d.setGender(0)
        d.setDate(ChineseCalendar.makeDateTime(1995, 11, 2, 21, 15))
        d.setIsSolar(false)
        if (false) d.setRegion("南山区", 113.938)
        d.setSummary("")
        d.setTags([])
        d.start()
        Router.push(pageComponent, { record: null, showingChart: true })
    }
}
