import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// The navigation drawer of the narrow desktop layout: the app icon and the four
// destinations; choosing one closes the drawer, then switches.
Drawer {
    id: drawer

    required property Item navigation

    objectName: "drawer"
    parent: navigation
    width: Math.min(300, navigation.width * 0.8)
    height: navigation.height
    interactive: navigation.layoutMode === "drawer"
    focus: true
    Overlay.modal: Rectangle { color: Theme.dim(drawer.navigation.Material.theme === Material.Dark) }

    // The entries are built the first time the drawer opens.
    Loader {
        anchors.fill: parent
        active: drawer.visible || drawer.position > 0
        sourceComponent: Column {
            spacing: 4

            Item {
                width: 300
                height: 56 + 32
                Image {
                    source: "qrc:/qt/qml/App/assets/app-icon.png"
                    x: 16
                    y: 16
                    width: 56
                    height: 56
                    sourceSize.width: 112
                    sourceSize.height: 112
                    mipmap: true
                    asynchronous: true
                }
            }

            Repeater {
                model: drawer.navigation.destinations
                delegate: NavigationItem {
                    required property var modelData
                    required property int index
                    width: drawer.width
                    label: modelData.label
                    iconKind: modelData.icon
                    selected: drawer.navigation.selectedIndex === index
                    extended: true
                    onActivated: {
                        // Close first, then switch, so the change shows behind the closing drawer.
                        drawer.close()
                        drawer.navigation.select(index)
                    }
                }
            }
        }
    }
}
