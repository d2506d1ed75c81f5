import QtQuick
import App

// The Mine tab.
MyApp {
    Component.onCompleted: navigation().select(3)
}
