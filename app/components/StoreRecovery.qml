import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// Shown with a list's failure when the store file itself cannot be opened: says so in
// plain words and offers a new, empty store. The unreadable file stays on disk untouched.
ColumnLayout {
    id: recovery

    // Re-read whenever the list's failure changes.
    required property int listStatus
    readonly property string failure: listStatus === RecordList.Failure ? AppContainer.storeFailure() : ""

    objectName: "storeRecovery"
    visible: failure !== ""
    spacing: 12

    Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: "数据库文件无法打开，新的排盘也无法保存。\n"
              + "可以新建一个空的数据库继续使用；原来的文件会原样保留，不会被改动或删除。"
    }
    Button {
        objectName: "newStoreButton"
        Layout.alignment: Qt.AlignHCenter
        text: "新建空数据库"
        onClicked: {
            const result = AppContainer.startNewStore()
            if (result.error !== undefined)
                Messages.show("新建数据库失败：" + result.error, 4000, true)
            else
                Messages.show("已新建空数据库“" + result.name + "”", 4000, true)
        }
    }
}
