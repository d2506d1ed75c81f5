import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts

// Shown while the draft's birth time falls in China's 1986–1991 summer time: a short note
// and the one-tap correction to standard time. Nothing changes unless it is tapped.
RowLayout {
    id: note
    objectName: "summerTimeNote"

    required property var draft

    visible: draft.inSummerTime
    Layout.fillWidth: true
    spacing: 8

    Label {
        Layout.fillWidth: true
        text: "此时间处于1986–1991年夏令时期间，当时时钟比标准时间快一小时"
        wrapMode: Text.Wrap
        font.pixelSize: Qt.application.font.pixelSize - 1
        color: note.Material.foreground
        opacity: 0.87
    }
    Button {
        objectName: "standardTimeButton"
        text: "按标准时间"
        flat: true
        onClicked: note.draft.useStandardTime()
    }
}
