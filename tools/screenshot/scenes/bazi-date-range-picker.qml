import QtQuick
import App
import "BaziFixtures.js" as Fixtures

// The filter drawer's date-range picker with a range chosen: each day in its own cell.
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
        onTriggered: {
            const page = app.navigation().pages.children[1]
            page.openFilter()
            page.filterDrawer.openDatePicker([ChineseCalendar.makeDateTime(1988, 3, 10, 0, 0),
                                              ChineseCalendar.makeDateTime(1988, 3, 17, 0, 0)])
        }
    }
}
