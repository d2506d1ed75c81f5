import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The backend records the last sync could not read and left where they are, one row each:
// the kind and the record's name or question, then why. It opens with "关闭" focused;
// Enter, Esc and Alt+Left close it.
AppDialog {
    id: dialog
    objectName: "skippedRecordsDialog"

    // [{kind, title, reason}] (SyncState.skippedRecords).
    property var records: []

    title: "无法读取的云端记录"
    width: Math.min(parent ? parent.width - 48 : 480, 480)

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Label {
            text: "这些记录保存在云端，但本机无法读取，同步时已跳过。它们不会被删除，本机已有的副本也保持不变。"
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
        ListView {
            id: list
            objectName: "skippedList"
            model: dialog.records
            clip: true
            spacing: 8
            implicitHeight: Math.min(contentHeight, 320)
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            ScrollBar.vertical: ScrollBar {}
            delegate: ColumnLayout {
                width: ListView.view.width
                spacing: 2
                Label {
                    objectName: "skippedTitle"
                    text: modelData.kind + " · " + (modelData.title.length > 0 ? modelData.title : "（无标题）")
                    font.weight: Font.Medium
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                Label {
                    objectName: "skippedReason"
                    text: modelData.reason
                    color: Theme.hint(dialog.dark)
                    wrapMode: Text.Wrap
                    Layout.fillWidth: true
                }
            }
        }
    }

    footer: DialogButtonBox {
        DialogButton {
            id: closeButton
            objectName: "closeButton"
            text: "关闭"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        onRejected: dialog.close()
    }

    onOpened: closeButton.forceActiveFocus(Qt.TabFocusReason)
}
