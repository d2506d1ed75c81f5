import QtQuick
import QtQuick.Window

// The source of assets/images/coin-down.png, rendered at 200×200 with a transparent
// background (--width 200 --height 200 --transparent).
Window {
    width: 200
    height: 200
    color: "transparent"
    CoinFace {
        anchors.fill: parent
        yangFace: true
    }
}
