import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import App

// What a record list shows when it cannot be read: the error, and the way out of a store
// that cannot be opened.
ColumnLayout {
    id: view

    required property var list

    objectName: "failureView"
    spacing: 16

    Label {
        objectName: "errorText"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "Error: " + view.list.errorText
    }
    StoreRecovery {
        Layout.fillWidth: true
        listStatus: view.list.status
    }
}
