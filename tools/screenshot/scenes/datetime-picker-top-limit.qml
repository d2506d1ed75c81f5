import QtQuick
import QtQuick.Controls
import App

// The date-time picker at its last moment: every wheel ends at 2200-01-01 00:00.
MyApp {
    DateTimePicker { id: picker; parent: Overlay.overlay }
    Component.onCompleted: picker.openAt(ChineseCalendar.makeDateTime(2200, 1, 1, 0, 0), false)
}
