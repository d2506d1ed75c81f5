import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// The main button of a form that sends a request: while `busy` it is disabled and shows a
// small progress ring instead of its text, so a second press cannot send the form again.
PrimaryButton {
    id: button

    property bool busy: false
    property string label

    enabled: !busy
    text: busy ? "" : label
    Accessible.name: label

    BusyIndicator {
        objectName: "busyRing"
        anchors.centerIn: parent
        width: 30
        height: 30
        visible: button.busy
        running: button.busy
    }
}
