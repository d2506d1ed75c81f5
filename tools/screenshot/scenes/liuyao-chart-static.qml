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
            page.finish(["shaoyin", "shaoyang", "shaoyin", "shaoyang", "shaoyin", "shaoyang"], false, ChineseCalendar.makeDateTime(2024, 2, 10, 9, 30), undefined, undefined)
            Qt.callLater(() => {
                page.panel.questionField.text = "问出行是否顺利"
                page.panel.tagField.tags = ["事业", "2024"]
            })
        })
    }
}
