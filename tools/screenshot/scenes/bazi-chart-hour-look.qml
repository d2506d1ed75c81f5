import QtQuick
import App

// A chart whose birth hour is not known, on a day 惊蛰 falls on, looked at with its 巳 hour.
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
        d.setDate(ChineseCalendar.makeDateTime(2024, 3, 5, 0, 0))
        d.setHourUnknown(true)
        d.setSummary("只知出生日期。")
        d.setTags(["学业"])
        d.start()
        d.lookHour = 5
        Router.push(pageComponent, { record: null, showingChart: true })
    }
}
