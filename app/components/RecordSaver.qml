import QtQuick
import App

// Hands a record to its list and waits for the store's answer: done() once it is stored;
// a failure is said and the screen stays, with everything entered still on it.
Item {
    id: saver

    required property var list
    // True from the save until the list answers.
    property bool saving: false

    signal done()

    function save(value) {
        if (saving)
            return
        saving = true
        list.add(value)
    }

    Connections {
        target: saver.list
        enabled: saver.saving
        function onSaved() {
            saver.saving = false
            saver.done()
        }
        function onSaveFailed(reason) {
            saver.saving = false
            Messages.show("保存失败，排盘未存入数据库：" + reason, 4000, true)
        }
    }
}
