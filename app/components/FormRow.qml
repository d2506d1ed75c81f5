import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A form row: a label at the left, the controls after it.
RowLayout {
    property string label
    Layout.fillWidth: true
    spacing: 12

    Label {
        text: parent.label
        Layout.preferredWidth: 72
        font.weight: Font.Medium
    }
}
