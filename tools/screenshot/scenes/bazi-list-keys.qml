import QtQuick
import App
import "BaziFixtures.js" as Fixtures

// The BaZi list reached by the keyboard: the second card is the current one, ringed.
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
            const view = navigation().currentPage().listView
            view.currentIndex = 1
            view.forceActiveFocus(Qt.TabFocusReason)
        }
    }
}
