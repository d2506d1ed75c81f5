import QtQuick
import App
import "BaziFixtures.js" as Fixtures

// A stored chart's app bar with the keyboard on save: the ring frames the icon.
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
        Qt.callLater(() => focusSave(page))
    }
    function focusSave(page) {
        const stack = [page]
        while (stack.length) {
            const item = stack.pop()
            if (item.objectName === "saveAction") {
                item.forceActiveFocus(Qt.TabFocusReason)
                return
            }
            for (let i = 0; i < item.children.length; ++i) stack.push(item.children[i])
        }
    }
}
