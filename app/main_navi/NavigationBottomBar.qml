import QtQuick
import QtQuick.Controls

// The bottom tab bar of the narrow layout on phones and tablets.
TabBar {
    id: bar

    required property Item navigation

    currentIndex: navigation.selectedIndex

    Repeater {
        model: bar.navigation.destinations
        delegate: TabButton {
            required property var modelData
            required property int index
            text: modelData.label
            onClicked: bar.navigation.select(index)
        }
    }
}
