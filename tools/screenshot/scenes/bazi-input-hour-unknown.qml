import QtQuick
import App

// The input with the birth hour switched to unknown: the date alone, true solar time off.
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
        d.setDate(ChineseCalendar.makeDateTime(2024, 3, 5, 14, 40))
        d.setHourUnknown(true)
        Router.push(pageComponent, { record: null })
    }
}
