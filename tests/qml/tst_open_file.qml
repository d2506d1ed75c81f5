import QtQuick
import QtQuick.Controls
import QtTest
import App

// A backup file given from outside (the file manager's "Tessory file.vesk", or a second
// start handing its file over) is restored only after the question "导入此备份文件？",
// which opens with 取消 focused; 取消 keeps the current data, 确定 restores through the
// Mine tab's checked restore, and a file that is no backup is refused with its message.
TestCase {
    id: test
    name: "OpenFile"
    when: windowShown
    width: 1100
    height: 800

    property var app: null

    Component {
        id: appComponent
        MyApp { width: 1100; height: 800 }
    }

    function find(objectName, from) {
        const stack = [from || app.Overlay.overlay]
        while (stack.length) {
            const item = stack.pop()
            if (!item)
                continue
            if (item.objectName === objectName && item.visible !== false)
                return item
            if (item.children)
                for (let i = 0; i < item.children.length; ++i) stack.push(item.children[i])
            if (item.contentItem && item.contentItem !== item)
                stack.push(item.contentItem)
        }
        return null
    }
    function waitQuestion() {
        tryVerify(() => find("confirmText") !== null, 3000, "the question never showed")
        return find("confirmText")
    }
    function fileUrl(name) { return "file://" + documentsPath + "/" + name }
    function shownMessages() {
        return [Messages.current].concat(Messages.pending.map(e => e.text)).filter(t => t !== "")
    }
    function addBazi(name) {
        const before = AppContainer.baziCount
        AppContainer.baziList.add({ name: name, siZhu: "甲子 丙寅 甲子 甲子", createdAt: ChineseCalendar.now() })
        tryCompare(AppContainer, "baziCount", before + 1)
    }

    function initTestCase() {
        app = appComponent.createObject(null)
        verify(app)
        tryCompare(AppContainer.baziList, "status", RecordList.Data)
    }
    function cleanupTestCase() { app.destroy() }
    function init() {
        Messages.clearAll()
        compare(find("confirmText"), null)
        AppContainer.baziList.clear()
        tryCompare(AppContainer, "baziCount", 0)
    }

    // A backup of two records, and a current store of one other record.
    function backupWithOneMore(name) {
        addBazi("备份中的记录一")
        addBazi("备份中的记录二")
        compare(DataExchange.backupStoreFile(fileUrl(name)), "")
        AppContainer.baziList.clear()
        tryCompare(AppContainer, "baziCount", 0)
        addBazi("当前记录")
    }

    function test_answers_data() {
        return [
            { tag: "取消 keeps the current data", key: Qt.Key_Return, restored: false },
            { tag: "Esc keeps the current data", key: Qt.Key_Escape, restored: false },
            { tag: "确定 restores the backup", key: Qt.Key_Tab, restored: true },
        ]
    }
    function test_answers(data) {
        backupWithOneMore("answer.vesk")
        compare(AppContainer.baziCount, 1)

        OpenFileRequest.request(fileUrl("answer.vesk"))
        const text = waitQuestion()
        compare(text.text, "导入此备份文件？\nanswer.vesk")
        compare(OpenFileRequest.pending.toString(), "")
        const cancel = find("cancelButton")
        tryCompare(cancel, "activeFocus", true)

        if (data.key === Qt.Key_Tab) {
            keyClick(Qt.Key_Tab)
            tryCompare(find("okButton"), "activeFocus", true)
            keyClick(Qt.Key_Return)
        } else {
            keyClick(data.key)
        }
        tryVerify(() => find("confirmText") === null, 3000, "the question stayed open")
        if (data.restored) {
            compare(shownMessages(), ["导入成功"])
            tryCompare(AppContainer, "baziCount", 2)
        } else {
            compare(shownMessages(), [])
            wait(200)
            compare(AppContainer.baziCount, 1)
        }
    }

    // Refused after 确定 as in the Mine tab: a file that is no store, and a name that is no
    // backup's; nothing switches.
    function test_refusals_data() {
        return [
            { tag: "no store", name: "picture.vesk", prefix: "导入失败：", suffix: "当前数据未改变" },
            { tag: "no backup's name", name: "picture.db", prefix: "请选择.vesk格式的文件", suffix: "" },
        ]
    }
    function test_refusals(data) {
        addBazi("当前记录")
        DataExchange.saveResource(":/qt/qml/App/assets/images/wechat.png", documentsPath + "/" + data.name)
        OpenFileRequest.request(fileUrl(data.name))
        waitQuestion()
        tryCompare(find("cancelButton"), "activeFocus", true)
        mouseClick(find("okButton"))
        tryVerify(() => find("confirmText") === null, 3000, "the question stayed open")
        const shown = shownMessages()
        compare(shown.length, 1)
        verify(shown[0].startsWith(data.prefix), shown[0])
        verify(shown[0].endsWith(data.suffix), shown[0])
        wait(200)
        compare(AppContainer.baziCount, 1)
    }

    // A second file handed over while the question is open: the question is about the
    // latest one.
    function test_laterFileReplacesEarlier() {
        OpenFileRequest.request(fileUrl("first.vesk"))
        compare(waitQuestion().text, "导入此备份文件？\nfirst.vesk")
        OpenFileRequest.request(fileUrl("second.vesk"))
        tryCompare(find("confirmText"), "text", "导入此备份文件？\nsecond.vesk")
        keyClick(Qt.Key_Escape)
        tryVerify(() => find("confirmText") === null, 3000, "the question stayed open")
    }
}
