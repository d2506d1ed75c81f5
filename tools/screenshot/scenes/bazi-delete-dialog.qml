import QtQuick
import App
import "BaziFixtures.js" as Fixtures

// A stored chart's delete question.
MyApp {
    Component {
        id: pageComponent
        BaziPage {}
    }
    Component.onCompleted: Qt.callLater(setUp)
    function setUp() {
        navigation().select(1)
        const record = Fixtures.records(ChineseCalendar)[0]
        const d = AppContainer.baziCreate
        d.reset()
        d.setName(record.name)
        d.setDate(record.date)
        d.start()
        const page = Router.push(pageComponent, { record: d.draft, showingChart: true })
        page.askDelete()
    }
}
