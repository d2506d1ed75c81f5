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
        const page = Router.push(pageComponent, { record: null })
        Qt.callLater(() => {
            page.input.setDate(ChineseCalendar.makeDateTime(2024, 2, 10, 9, 30))
            page.input.digitsField.text = "012321"
            page.input.applyDigits("012321")
        })
    }
}
