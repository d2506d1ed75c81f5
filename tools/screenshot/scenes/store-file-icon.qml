import QtQuick
import QtQuick.Shapes
import QtQuick.Window

// The icon of a backup file (*.vesk) in file managers: a sheet with a folded corner that
// carries the app's mark (the app-icon scene's hexagram, gold on purple). Drawn on a 512
// grid, scaled to the window; packaging/linux/make_icons.sh renders it at each size with a
// transparent background.
Window {
    width: 512
    height: 512
    color: "transparent"

    Item {
        width: 512
        height: 512
        scale: parent.width / 512
        transformOrigin: Item.TopLeft

        // The sheet, its top right corner cut off and folded over.
        Shape {
            anchors.fill: parent
            antialiasing: true
            ShapePath {
                fillColor: "#FAFAFA"
                strokeColor: "#9E9E9E"
                strokeWidth: 10
                joinStyle: ShapePath.RoundJoin
                startX: 76; startY: 24
                PathLine { x: 336; y: 24 }
                PathLine { x: 436; y: 124 }
                PathLine { x: 436; y: 488 }
                PathLine { x: 76; y: 488 }
                PathLine { x: 76; y: 24 }
            }
            ShapePath {
                fillColor: "#E0E0E0"
                strokeColor: "#9E9E9E"
                strokeWidth: 10
                joinStyle: ShapePath.RoundJoin
                startX: 336; startY: 24
                PathLine { x: 336; y: 124 }
                PathLine { x: 436; y: 124 }
                PathLine { x: 336; y: 24 }
            }
        }

        Rectangle {
            x: 136
            y: 184
            width: 240
            height: 240
            radius: 48
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#7E57C2" }
                GradientStop { position: 1.0; color: "#4527A0" }
            }
            Column {
                anchors.centerIn: parent
                spacing: 14
                Repeater {
                    model: [true, false, true, false, true, false]
                    delegate: Item {
                        required property bool modelData
                        width: 150
                        height: 18
                        Rectangle {
                            visible: modelData
                            anchors.fill: parent
                            radius: 5
                            color: "#F5C86B"
                        }
                        Row {
                            visible: !modelData
                            spacing: 26
                            Rectangle { width: 62; height: 18; radius: 5; color: "#F5C86B" }
                            Rectangle { width: 62; height: 18; radius: 5; color: "#F5C86B" }
                        }
                    }
                }
            }
        }
    }
}
