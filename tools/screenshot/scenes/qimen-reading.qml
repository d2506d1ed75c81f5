import QtQuick
import App

// The four-line reading of palace 2 (己壬 over 己壬) at the bottom of the chart.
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
        d.setDate(ChineseCalendar.makeDateTime(2024, 1, 1, 0, 30))
        d.setQuestion("求财")
        const page = Router.push(pageComponent, { record: null, showingChart: true })
        Qt.callLater(() => Messages.show(d.meaningLines("己壬", "己壬"), 60000, true,
                                         { background: "#777777", foreground: "#000000", radius: 10, closable: true }))
    }
}
