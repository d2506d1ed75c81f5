import QtQuick
import App
import QtQuick.Controls
import QtQuick.Controls.Material

// Placeholder of an empty list: a title and a subtitle; tapping anywhere emits tap().
Item {
    id: empty

    property string title
    property string subtitle

    signal tap()

    implicitWidth: column.implicitWidth
    implicitHeight: column.implicitHeight

    MouseArea {
        anchors.fill: parent
        onClicked: empty.tap()
    }

    Column {
        id: column
        anchors.centerIn: parent
        spacing: 8

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: empty.title
            font.pixelSize: Qt.application.font.pixelSize + 2
        }
        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: empty.subtitle
            opacity: 0.8
        }
    }
}
