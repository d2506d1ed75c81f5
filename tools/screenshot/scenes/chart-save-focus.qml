import QtQuick
import QtQuick.Controls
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
        // At once, without the slide: the ring is shot where the page comes to rest.
        const page = Router.stack.push(pageComponent, { record: d.draft, showingChart: true }, StackView.Immediate)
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
