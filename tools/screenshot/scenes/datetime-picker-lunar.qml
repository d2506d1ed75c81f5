import QtQuick
import QtQuick.Controls
import App

MyApp {
    DateTimePicker { id: picker; parent: Overlay.overlay }
    Component.onCompleted: picker.openAt(ChineseCalendar.makeDateTime(2023, 4, 1, 8, 30), true)
}
