import QtQuick
import QtQuick.Controls
import App
import "BaziFixtures.js" as Fixtures
import "SceneFind.js" as Scene

// The date-range picker driven by keys: the days have the focus (ring around the grid) and
// the keyboard's day is outlined.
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
            focuser.start()
        }
    }
    Timer {
        id: focuser
        interval: 400
        onTriggered: {
            // The keyboard's day starts on the range's first day.
            Scene.find(app.Overlay.overlay, "monthGrid").forceActiveFocus(Qt.TabFocusReason)
        }
    }
}
