import QtQuick
import App

// A chart without a random moment; the duty star 天禽 splits 芮禽 with 禽 in red.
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
        d.setDate(ChineseCalendar.makeDateTime(2024, 1, 4, 11, 30))
        d.setQuestion("下月出行是否顺利")
        d.setSummary("问出行，值使临门。")
        d.setTags(["出行", "工作"])
        Router.push(pageComponent, { record: null, showingChart: true })
    }
}
