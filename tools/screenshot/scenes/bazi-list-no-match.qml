import QtQuick
import App
import "BaziFixtures.js" as Fixtures

// A search that matches nothing: the no-match view with its way to clear the search.
MyApp {
    id: app
    Component.onCompleted: {
        AppContainer.baziList.addList(Fixtures.records(ChineseCalendar))
        navigation().select(1)
        searcher.start()
    }
    Timer {
        id: searcher
        interval: 150
        onTriggered: {
            const page = app.navigation().pages.children[1]
            page.searchController.text = "无此人"
            page.list.search("无此人")
        }
    }
}
