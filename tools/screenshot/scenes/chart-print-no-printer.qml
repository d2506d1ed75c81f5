import QtQuick
import App

// The app's print dialog where no printer is installed: it says so and offers the PDF.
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
            Qt.callLater(() => page.printChart())
        })
    }
}
