import QtQuick
import App

// Cast after two tosses: the chart reads the other four lines as 少阴 and says so.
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
            page.input.digitsField.text = "13"
            page.input.applyDigits("13")
            page.input.start()
            Qt.callLater(() => { page.panel.questionField.text = "问出行是否顺利" })
        })
    }
}
