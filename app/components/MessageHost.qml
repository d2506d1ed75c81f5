import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// Shows the message of Messages at the bottom of the window for its duration.
Item {
    id: host

    anchors.fill: parent
    z: 1000

    Rectangle {
        id: bubble
        objectName: "messageBubble"
        readonly property bool active: Messages.showing
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(host.width - 32, Math.max(240, label.implicitWidth + 48))
        height: label.implicitHeight + 28
        radius: 4
        color: Theme.messageBackground(host.Material.theme === Material.Dark)
        opacity: active ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 150 } }

        Label {
            id: label
            objectName: "messageText"
            anchors.fill: parent
            anchors.leftMargin: 24
            anchors.rightMargin: 24
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            text: Messages.current
            color: Theme.messageText(host.Material.theme === Material.Dark)
        }
    }

    Timer {
        id: lifetime
        interval: Messages.currentDuration
        onTriggered: Messages.closed()
    }

    Connections {
        target: Messages
        function onPresented() { lifetime.restart() }
    }
}
