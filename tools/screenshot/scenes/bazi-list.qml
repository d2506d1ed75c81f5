import QtQuick
import App
import "BaziFixtures.js" as Fixtures

MyApp {
    Component.onCompleted: {
        AppContainer.baziList.addList(Fixtures.records(ChineseCalendar))
        navigation().select(1)
    }
}
