import QtQuick
import App

// The app's print dialog on a QiMen chart, as it shows with a printer: the printer, the
// copies and the page as it will print. (The screenshot machine has no printer; the list
// is set by hand.)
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
        const page = Router.push(pageComponent, { record: null, showingChart: true })
        Qt.callLater(() => {
            Qt.callLater(() => {
                page.printChart()
                page.printDialog.printers = ["办公室打印机", "HP_LaserJet"]
                page.printDialog.preview = ChartExporter.pagePreview(page.draft.draft)
            })
        })
    }
}
