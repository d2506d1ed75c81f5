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
        readonly property var look: Messages.currentStyle
        readonly property bool closable: look.closable === true
        // A message about work in progress carries a small progress ring before its text.
        readonly property bool busy: look.busy === true
        // A message may offer one action ({label, run}), such as "打开" after a file is written.
        readonly property var action: look.action !== undefined ? look.action : null
        readonly property real actionWidth: actionLoader.item ? actionLoader.item.implicitWidth + 8 : 0
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(host.width - 32, Math.max(240, label.implicitWidth + 48 + (closable ? 40 : 0) + (busy ? 32 : 0) + actionWidth))
        height: label.implicitHeight + 28
        radius: look.radius !== undefined ? look.radius : 4
        color: look.background !== undefined ? look.background
                                              : Theme.messageBackground(host.Material.theme === Material.Dark)
        opacity: active ? 1 : 0
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 150 } }

        Label {
            id: label
            objectName: "messageText"
            anchors.fill: parent
            anchors.leftMargin: bubble.busy ? 56 : 24
            anchors.rightMargin: (bubble.closable ? 56 : 24) + bubble.actionWidth
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.Wrap
            text: Messages.current
            color: bubble.look.foreground !== undefined ? bubble.look.foreground
                   : Theme.messageText(host.Material.theme === Material.Dark)
        }

        // The ring and the close button are built only for the messages that carry them.
        Loader {
            active: bubble.busy
            anchors.left: parent.left
            anchors.leftMargin: 18
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: BusyIndicator {
                objectName: "messageBusy"
                running: bubble.active
                width: 28
                height: 28
                Material.accent: label.color
            }
        }

        Loader {
            id: actionLoader
            active: bubble.action !== null
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.rightMargin: bubble.closable ? 48 : 12
            sourceComponent: Button {
                objectName: "messageAction"
                flat: true
                text: bubble.action ? bubble.action.label : ""
                // The bubble is drawn in the other mode's colours, so is its action.
                Material.foreground: Theme.accent(host.Material.theme !== Material.Dark)
                onClicked: {
                    const run = bubble.action.run
                    lifetime.stop()
                    Messages.closed()
                    run()
                }
            }
        }

        Loader {
            active: bubble.closable
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.rightMargin: 4
            sourceComponent: ToolButton {
                objectName: "messageClose"
                text: Icons.glyph("close")
                font.family: Icons.family
                font.pixelSize: 20
                Material.foreground: label.color
                onClicked: {
                    lifetime.stop()
                    Messages.closed()
                }
            }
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
