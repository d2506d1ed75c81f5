import QtQuick
import QtQuick.Controls
import App

// The Mine tab: account, settings and data exchange.
Page {
    id: page
    objectName: "minePage"

    header: ToolBar {
        Label {
            anchors.centerIn: parent
            text: "我的"
            font.pixelSize: Qt.application.font.pixelSize + 4
            font.weight: Font.Medium
        }
    }
}
