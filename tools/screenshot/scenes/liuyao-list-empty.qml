import QtQuick
import App

MyApp {
    Component.onCompleted: navigation().select(0)
}
