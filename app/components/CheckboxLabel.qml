import QtQuick
import App
import QtQuick.Controls

// A check box with the fixed text of the sign-out confirmation.
Row {
    id: checkboxLabel

    property bool value: false

    signal changed(bool value)

    spacing: 0

    CheckBox {
        id: box
        objectName: "box"
        checked: checkboxLabel.value
        anchors.verticalCenter: parent.verticalCenter
        onToggled: {
            // A partially checked state counts as unchecked.
            checkboxLabel.value = checkState === Qt.Checked
            checkboxLabel.changed(checkboxLabel.value)
        }
    }
    Label {
        text: "同时清除本地数据"
        anchors.verticalCenter: parent.verticalCenter
        MouseArea {
            anchors.fill: parent
            onClicked: {
                box.toggle()
                box.toggled()
            }
        }
    }
}
