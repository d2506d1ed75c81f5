import QtQuick
import QtQuick.Window

// The source of assets/app-icon.png: drawn on a 512 grid, scaled to the window; the asset is
// rendered at 256×256 with a transparent background (--width 256 --height 256 --transparent).
// Six lines of a hexagram inside a ring, gold on deep purple.
Window {
    width: 512
    height: 512
    color: "transparent"

    Item {
        width: 512
        height: 512
        scale: parent.width / 512
        transformOrigin: Item.TopLeft

    Rectangle {
        id: tile
        anchors.fill: parent
        anchors.margins: 24
        radius: 104
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#7E57C2" }
            GradientStop { position: 1.0; color: "#4527A0" }
        }

        Rectangle {
            anchors.centerIn: parent
            width: 352
            height: 352
            radius: width / 2
            color: "transparent"
            border.color: "#F5C86B"
            border.width: 14
        }

        Column {
            anchors.centerIn: parent
            spacing: 18
            // Top line first: yang, yin, yang, yin, yang, yin (既济).
            Repeater {
                model: [true, false, true, false, true, false]
                delegate: Item {
                    required property bool modelData
                    width: 196
                    height: 22
                    Rectangle {
                        visible: modelData
                        anchors.fill: parent
                        radius: 6
                        color: "#F5C86B"
                    }
                    Row {
                        visible: !modelData
                        spacing: 32
                        Rectangle { width: 82; height: 22; radius: 6; color: "#F5C86B" }
                        Rectangle { width: 82; height: 22; radius: 6; color: "#F5C86B" }
                    }
                }
            }
        }
    }
    }
}
