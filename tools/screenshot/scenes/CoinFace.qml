import QtQuick

// A round coin with a square hole, drawn on a 512 grid and scaled to its size. The 阴 face
// carries four characters around the hole; the 阳 face is plain with a crescent and a dot,
// so the two read apart at a glance while spinning.
Item {
    id: face
    property bool yangFace: false

    Item {
        width: 512
        height: 512
        scale: face.width / 512
        transformOrigin: Item.TopLeft

        Rectangle {
            anchors.fill: parent
            anchors.margins: 8
            radius: width / 2
            gradient: Gradient {
                GradientStop { position: 0.0; color: face.yangFace ? "#E9C46A" : "#F2D27C" }
                GradientStop { position: 1.0; color: face.yangFace ? "#A8741A" : "#B9852A" }
            }
            border.color: "#7A5312"
            border.width: 14

            // Inner rim.
            Rectangle {
                anchors.centerIn: parent
                width: parent.width - 64
                height: width
                radius: width / 2
                color: "transparent"
                border.color: "#8C6218"
                border.width: 6
            }

            // The square hole with its raised border.
            Rectangle {
                anchors.centerIn: parent
                width: 150
                height: 150
                color: "#8C6218"
                Rectangle {
                    anchors.centerIn: parent
                    width: 112
                    height: 112
                    color: "#3B2A0A"
                }
            }

            Repeater {
                model: face.yangFace ? [] : ["苍", "宝", "翊", "通"] // top, bottom, right, left
                delegate: Text {
                    required property string modelData
                    required property int index
                    readonly property var spots: [[0, -1], [0, 1], [1, 0], [-1, 0]]
                    x: 248 - width / 2 + spots[index][0] * 148
                    y: 248 - height / 2 + spots[index][1] * 148
                    text: modelData
                    color: "#5A3C08"
                    font.pixelSize: 96
                    font.bold: true
                    font.family: "Noto Serif CJK SC"
                }
            }

            // 阳 face: a crescent above the hole and a dot below.
            Item {
                visible: face.yangFace
                anchors.fill: parent
                Canvas {
                    x: 248 - 56
                    y: 56
                    width: 112
                    height: 112
                    onPaint: {
                        const ctx = getContext("2d")
                        ctx.fillStyle = "#6B4810"
                        ctx.beginPath()
                        ctx.arc(56, 56, 48, 0, 2 * Math.PI)
                        ctx.fill()
                        // Cut the inner circle out, leaving a crescent.
                        ctx.globalCompositeOperation = "destination-out"
                        ctx.beginPath()
                        ctx.arc(74, 38, 44, 0, 2 * Math.PI)
                        ctx.fill()
                    }
                }
                Rectangle {
                    x: 248 - 24
                    y: 360
                    width: 48
                    height: 48
                    radius: 24
                    color: "#6B4810"
                }
            }
        }
    }
}
