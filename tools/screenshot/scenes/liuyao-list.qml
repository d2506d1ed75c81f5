import QtQuick
import App
import "LiuyaoFixtures.js" as Fixtures

MyApp {
    Component.onCompleted: {
        AppContainer.liuyaoList.addList(Fixtures.records(ChineseCalendar))
        navigation().select(0)
    }
}
