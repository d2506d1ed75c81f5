import QtQuick
import App

MyApp {
    Component {
        id: pageComponent
        QimenPage {}
    }
    Component.onCompleted: Qt.callLater(setUp)
    function setUp() {
        navigation().select(2)
        const d = AppContainer.qimenCreate
        d.reset()
        d.setDate(ChineseCalendar.makeDateTime(2024, 1, 1, 12, 5))
        d.setRandomDate(ChineseCalendar.makeDateTime(2024, 6, 21, 10, 0))
        Router.push(pageComponent, { record: null })
    }
}
