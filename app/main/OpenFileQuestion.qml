import QtQuick
import QtQuick.Controls
import App

// A backup file given from outside (OpenFileRequest: the file manager, the command line, a
// second start) is restored only after a question, and then through the same checked
// restore as the Mine tab's "数据库文件导入": a file that is no backup is refused with the
// same message and the current data stays.
Item {
    id: host

    // The file the open question is about.
    property url file

    function ask() {
        if (OpenFileRequest.pending.toString() === "")
            return
        host.file = OpenFileRequest.take()
        if (!question.opened)
            question.open()
    }
    function restore() {
        const result = DataExchange.importStoreFile(host.file)
        Messages.show(result.message, result.ok ? 2000 : 4000, true)
    }
    function fileName() {
        const path = decodeURIComponent(host.file.toString())
        return path.substring(path.lastIndexOf("/") + 1)
    }

    Connections {
        target: OpenFileRequest
        function onPendingChanged() { host.ask() }
    }
    Component.onCompleted: ask()

    ConfirmDialog {
        id: question
        objectName: "openFileQuestion"
        // A width of its own: the file's name may be long and wraps, and a wrapped text
        // sizing the dialog that sizes it is a binding loop.
        width: Math.min(440, parent ? parent.width - 32 : 440)
        text: host.file.toString() === "" ? "" : "导入此备份文件？\n" + host.fileName()
        onConfirmed: host.restore()
    }
}
