import QtQuick
import QtQuick.Controls
import App

MyApp {
    RegionPicker { id: picker; parent: Overlay.overlay }
    Component.onCompleted: picker.openAt("440305")
}
