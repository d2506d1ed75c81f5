import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// The app root: title, themes, colour mode, text scale and the navigation.
ApplicationWindow {
    id: root

    // The platform's text scale; the root shows it clamped to 1.0–1.3 so that large
    // accessibility settings cannot break the fixed chart tables.
    property real platformTextScale: 1.0
    readonly property real textScale: Math.min(1.3, Math.max(1.0, platformTextScale))
    readonly property int themeMode: AppContainer.themeMode
    readonly property bool dark: themeMode === 2 || (themeMode === 0 && AppContainer.isDarkMode())

    title: "Tessory"
    width: 1100
    height: 720
    minimumWidth: 360
    minimumHeight: 480
    visible: true

    Material.theme: dark ? Material.Dark : Material.Light
    Material.primary: "#673AB7"
    Material.accent: "#673AB7"
    font.pixelSize: 14 * textScale

    color: Material.backgroundColor
    Behavior on color { ColorAnimation { duration: 200 } }

    StackView {
        id: pageStack
        objectName: "pageStack"
        anchors.fill: parent
        initialItem: MainNavigation { objectName: "mainNavigation" }
        Component.onCompleted: Router.stack = pageStack
    }

    MessageHost {}

    // The navigation under all pushed pages (scenes and tests select tabs through it).
    function navigation() {
        return pageStack.get(0, StackView.ForceLoad)
    }
}
