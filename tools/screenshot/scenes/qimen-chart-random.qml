import QtQuick
import App

// A chart cast for a random moment: the layers follow it, the pillars row follows the date.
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
        d.setQuestion("合作能否达成")
        Router.push(pageComponent, { record: null, showingChart: true })
    }
}
