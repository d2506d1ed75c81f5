import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// The three-coin tosser: the coins spin while the tosser cycles (a flip every 80 ms) and
// settle on the drawn faces 150 ms after a toss.
Column {
    id: coins

    // Exposed for tests, which seed it.
    readonly property alias tosser: tosser

    signal tossed(var faces, int index)
    signal resetRequested()

    spacing: 12

    CoinTosser {
        id: tosser
        onTossed: (faces, index) => coins.tossed(faces, index)
        onResetRequested: coins.resetRequested()
        onFacesChanged: settle.restart()
        onStateChanged: if (state === CoinTosser.Cycling) spin.start()
    }

    Timer {
        id: spin
        interval: 80
        repeat: true
        onTriggered: {
            if (tosser.state !== CoinTosser.Cycling) {
                stop()
                return
            }
            for (let i = 0; i < coinRow.count; ++i)
                coinRow.itemAt(i).flip()
        }
    }

    Timer {
        id: settle
        interval: 150
        onTriggered: {
            for (let i = 0; i < coinRow.count; ++i)
                coinRow.itemAt(i).showFace(tosser.faces[i])
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12
        Repeater {
            id: coinRow
            model: 3
            delegate: Item {
                id: coin
                objectName: "coin" + index
                required property int index
                // 0 shows the 阴 picture (up), 1 the 阳 picture (down).
                property int face: 0
                width: 100
                height: 100

                function flip() {
                    turn.stop()
                    turn.start()
                }
                function showFace(f) {
                    turn.stop()
                    scaler.xScale = 1
                    face = f
                }

                Image {
                    anchors.fill: parent
                    source: coin.face === 0 ? "qrc:/qt/qml/App/assets/images/coin-up.png"
                                            : "qrc:/qt/qml/App/assets/images/coin-down.png"
                    sourceSize: Qt.size(200, 200)
                    smooth: true
                    transform: Scale { id: scaler; origin.x: 50 }
                }
                // A horizontal flip: narrow to the edge, change face, widen again.
                SequentialAnimation {
                    id: turn
                    NumberAnimation { target: scaler; property: "xScale"; to: 0; duration: 40 }
                    ScriptAction { script: coin.face = 1 - coin.face }
                    NumberAnimation { target: scaler; property: "xScale"; to: 1; duration: 40 }
                }
            }
        }
    }

    Row {
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 16
        PrimaryButton {
            objectName: "tossButton"
            text: tosser.label
            onClicked: tosser.press()
        }
        Button {
            objectName: "randomAllButton"
            text: "一键随机"
            onClicked: tosser.randomAll()
        }
    }
}
