import QtQuick
import App

// Leaving a cast chart that was never saved: the question before it is dropped.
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
        d.setName("李明远")
        d.setDate(ChineseCalendar.makeDateTime(1988, 3, 14, 9, 30))
        d.start()
        Router.push(pageComponent, { record: null, showingChart: true })
        asker.start()
    }
    Timer {
        id: asker
        interval: 400
        onTriggered: Router.back()
    }
}
