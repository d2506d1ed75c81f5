import QtQuick
import QtQuick.Controls
import App

MyApp {
    DateTimePicker { id: picker; parent: Overlay.overlay }
    Component.onCompleted: picker.openAt(ChineseCalendar.makeDateTime(2024, 1, 16, 10, 0), false)
}
