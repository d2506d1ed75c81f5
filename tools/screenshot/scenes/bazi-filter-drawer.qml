import QtQuick
import App
import "BaziFixtures.js" as Fixtures

MyApp {
    id: app
    Component.onCompleted: {
        AppContainer.baziList.addList(Fixtures.records(ChineseCalendar))
        navigation().select(1)
        opener.start()
    }
    Timer {
        id: opener
        interval: 100
        onTriggered: app.navigation().pages.children[1].openFilter()
    }
}
