import QtQuick
import App
import "BaziFixtures.js" as Fixtures

// The BaZi list with three cards selected: the bar counts them and offers the batch actions.
MyApp {
    Component.onCompleted: {
        AppContainer.baziList.addList(Fixtures.records(ChineseCalendar))
        navigation().select(1)
        ready.start()
    }
    Timer {
        id: ready
        interval: 300
        onTriggered: {
            const list = AppContainer.baziList
            list.setSelected(0, true)
            list.setSelected(2, true)
            list.setSelected(3, true)
        }
    }
}
