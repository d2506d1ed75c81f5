import QtQuick
import QtQuick.Controls
import QtTest
import App

// The app's file chooser on the real Mine tab and import screen, over real files in a
// temporary folder: saving under a typed name, the question before a file is replaced,
// choosing by keys, Esc, a folder that vanished, and the folder remembered between uses.
TestCase {
    id: test
    name: "FileChooser"
    when: windowShown
    width: 1100
    height: 800

    property var app: null
    // Where each test keeps its files; made anew per test.
    property string root: documentsPath + "/chooser"

    Component {
        id: appComponent
        MyApp { width: 1100; height: 800 }
    }
    FolderModel { id: paths }

    function find(objectName, from) {
        const stack = [from || app.contentItem]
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
        if (!from) {
            const overlay = app.Overlay.overlay
            return overlay ? find(objectName, overlay) : null
        }
        return null
    }
    function waitFind(objectName, from) {
        tryVerify(() => find(objectName, from) !== null, 3000, objectName + " never showed")
        return find(objectName, from)
    }
    function shownMessages() {
        return [Messages.current].concat(Messages.pending.map(e => e.text)).filter(t => t !== "")
    }
    function openMine() {
        app.navigation().select(3)
        return waitFind("minePage")
    }
    // Clicks `rowName` on the Mine tab and waits for the chooser it opens.
    function chooserFrom(rowName) {
        mouseClick(waitFind(rowName, openMine()))
        return openedChooser()
    }
    function openedChooser() {
        const chooser = waitFind("fileChooserContent").chooser
        tryCompare(chooser, "opened", true)
        return chooser
    }
    function folder(name) {
        const path = root + "/" + name
        verify(files.makeFolder(path), path)
        return path
    }
    function typeText(text) {
        for (const c of text)
            keyClick(c)
    }
    function names(chooser) {
        const list = find("chooserList", chooser.contentItem)
        const result = []
        for (let i = 0; i < list.count; ++i)
            result.push(list.model.entry(i).name)
        return result
    }

    function initTestCase() {
        // Before any file was chosen the chooser proposes the download folder (home
        // where there is none), never the folder of the store in use.
        const download = paths.places().filter(p => p.name === "下载")
        compare(DataExchange.startFolder(), download.length ? download[0].path : files.homePath())
        app = appComponent.createObject(null)
        verify(app)
    }
    function cleanupTestCase() { app.destroy() }
    function init() {
        Messages.clearAll()
        verify(files.removeFolder(root))
        verify(files.makeFolder(root))
        while (Router.stack.depth > 1)
            Router.pop()
        tryCompare(Router.stack, "busy", false)
    }
    function cleanup() {
        const content = find("fileChooserContent")
        const chooser = content ? content.chooser : null
        if (chooser && chooser.opened) {
            chooser.close()
            tryCompare(chooser, "visible", false)
        }
    }

    // Save mode in an empty folder: the name field holds the store's name and has the
    // keys; a name typed without a suffix gets ".vesk", and the backup is written there.
    function test_saveUnderATypedName() {
        const empty = folder("empty")
        DataExchange.rememberFolder(empty)
        const chooser = chooserFrom("backupRow")
        compare(chooser.saveMode, true)
        compare(chooser.title, "备份数据")
        compare(chooser.folder, empty)
        compare(find("chooserPath", chooser.contentItem).text, empty)
        compare(names(chooser), [])
        verify(find("chooserEmpty", chooser.contentItem).visible)
        const field = find("chooserName", chooser.contentItem)
        compare(field.text, DataExchange.backupFileName())
        tryVerify(() => field.activeFocus)
        compare(find("chooserAccept", chooser.footer).text, "保存")
        compare(find("chooserCancel", chooser.footer).text, "取消")
        field.selectAll()
        typeText("mine")
        keyClick(Qt.Key_Return)
        tryCompare(chooser, "visible", false)
        tryVerify(() => paths.exists(empty + "/mine.vesk"), 5000)
        compare(shownMessages(), [])
        // The copy is a store this app restores.
        const mine = openMine()
        mine.importFrom("file://" + empty + "/mine.vesk")
        compare(shownMessages(), ["导入成功"])
        // The next chooser opens where this file went.
        compare(DataExchange.startFolder(), empty)
    }

    // A name that is taken asks first: "取消" keeps the file and the chooser, "确定" replaces it.
    function test_replaceAsksFirst() {
        const taken = folder("taken")
        verify(DataExchange.saveResource(":/qt/qml/App/assets/images/wechat.png", taken + "/old.vesk") === "")
        const before = files.hash(taken + "/old.vesk")
        DataExchange.rememberFolder(taken)
        const chooser = chooserFrom("backupRow")
        compare(names(chooser), ["old.vesk"])
        const field = find("chooserName", chooser.contentItem)
        tryVerify(() => field.activeFocus)
        field.selectAll()
        typeText("old")
        keyClick(Qt.Key_Return)
        const question = chooser.replaceQuestion
        tryCompare(question, "opened", true)
        compare(question.text, "文件“old.vesk”已存在，要替换它吗？")
        mouseClick(find("cancelButton", question.footer))
        tryCompare(question, "visible", false)
        verify(chooser.opened)
        compare(files.hash(taken + "/old.vesk"), before)
        tryVerify(() => field.activeFocus, 3000, "the name field lost the keys")

        mouseClick(find("chooserAccept", chooser.footer))
        tryCompare(question, "opened", true)
        mouseClick(find("okButton", question.footer))
        tryCompare(chooser, "visible", false)
        tryVerify(() => files.hash(taken + "/old.vesk") !== before, 5000)
        compare(shownMessages(), [])
        const mine = openMine()
        mine.importFrom("file://" + taken + "/old.vesk")
        compare(shownMessages(), ["导入成功"])
    }

    // Esc cancels: nothing is written, nothing is said.
    function test_escCancels() {
        const empty = folder("esc")
        DataExchange.rememberFolder(empty)
        for (const row of ["backupRow", "restoreRow"]) {
            const chooser = chooserFrom(row)
            keyClick(Qt.Key_Escape)
            tryCompare(chooser, "visible", false)
            paths.folder = empty
            compare(paths.count, 0, row)
            compare(shownMessages(), [], row)
        }
    }

    // Open mode on the import screen: only folders and workbooks are listed, folders
    // first; keys enter a folder, go back up and choose a workbook, which is imported.
    function test_openByKeys() {
        const books = folder("books")
        folder("books/sub")
        verify(DataExchange.saveResource(":/qt/qml/App/assets/template.xlsx", books + "/b.xlsx") === "")
        verify(DataExchange.saveResource(":/qt/qml/App/assets/template.xlsx", books + "/sub/inner.xlsx") === "")
        verify(files.write(books + "/notes.txt", "x"))
        verify(files.write(books + "/.hidden.xlsx", "x"))
        DataExchange.rememberFolder(books)
        mouseClick(waitFind("excelRow", openMine()))
        const page = waitFind("excelImportPage")
        tryCompare(Router.stack, "busy", false)
        mouseClick(find("importButton", page))
        const chooser = openedChooser()
        compare(chooser.saveMode, false)
        compare(find("chooserAccept", chooser.footer).text, "打开")
        compare(names(chooser), ["sub", "b.xlsx"])
        const list = find("chooserList", chooser.contentItem)
        tryVerify(() => list.activeFocus)
        // Every file, when asked for.
        const filter = find("chooserFilter", chooser.contentItem)
        verify(filter)
        chooser.filterIndex = 1
        compare(names(chooser), ["sub", "b.xlsx", "notes.txt"])
        chooser.filterIndex = 0
        list.forceActiveFocus()

        compare(list.currentIndex, 0)
        keyClick(Qt.Key_Return)
        tryCompare(chooser, "folder", books + "/sub")
        compare(names(chooser), ["inner.xlsx"])
        keyClick(Qt.Key_Backspace)
        tryCompare(chooser, "folder", books)
        compare(list.currentIndex, 0, "the folder left is current again")
        keyClick(Qt.Key_Down)
        compare(list.currentIndex, 1)
        keyClick(Qt.Key_Return)
        tryCompare(chooser, "visible", false)
        tryVerify(() => shownMessages().indexOf("奇门数据导入成功\n导入 1 条") >= 0, 10000, shownMessages().join("|"))
        tryCompare(DataExchange, "importing", false)
    }

    // Alt+Up goes up from anywhere in the chooser; "上一级" and the path follow.
    function test_altUp() {
        const deep = folder("a/b")
        DataExchange.rememberFolder(deep)
        const chooser = chooserFrom("restoreRow")
        compare(chooser.folder, deep)
        keyClick(Qt.Key_Up, Qt.AltModifier)
        tryCompare(chooser, "folder", root + "/a")
        compare(names(chooser), ["b"])
        mouseClick(find("chooserUp", chooser.contentItem))
        tryCompare(chooser, "folder", root)
        compare(find("chooserPath", chooser.contentItem).text, root)
    }

    // The restore accepts any file in the chooser and names it when refused.
    function test_restoreRefusalNamesTheFile() {
        const picked = folder("picked")
        verify(DataExchange.saveResource(":/qt/qml/App/assets/images/wechat.png", picked + "/photo.vesk") === "")
        verify(files.write(picked + "/notes.txt", "x"))
        DataExchange.rememberFolder(picked)
        const before = [AppContainer.liuyaoCount, AppContainer.baziCount, AppContainer.qimenCount].join()
        const chooser = chooserFrom("restoreRow")
        compare(names(chooser), ["notes.txt", "photo.vesk"])
        keyClick(Qt.Key_Return)
        tryCompare(chooser, "visible", false)
        compare(shownMessages(), ["请选择.vesk格式的文件"])
        Messages.clearAll()
        chooserFrom("restoreRow")
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        tryCompare(chooser, "visible", false)
        const refusal = shownMessages()[0]
        compare(refusal, "导入失败：文件“photo.vesk”不是本应用的数据库\n当前数据未改变")
        compare([AppContainer.liuyaoCount, AppContainer.baziCount, AppContainer.qimenCount].join(), before)
    }

    // A folder that vanished shows why in the chooser; nothing can be chosen there, and
    // "上一级" still leads out.
    function test_vanishedFolder() {
        const parent = folder("parent")
        folder("parent/gone")
        DataExchange.rememberFolder(parent)
        const chooser = chooserFrom("backupRow")
        compare(names(chooser), ["gone"])
        verify(files.removeFolder(parent + "/gone"))
        const list = find("chooserList", chooser.contentItem)
        list.forceActiveFocus()
        keyClick(Qt.Key_Return)
        const error = waitFind("chooserError", chooser.contentItem)
        compare(error.text, "文件夹“" + parent + "/gone”不存在或已被移走")
        compare(find("chooserAccept", chooser.footer).enabled, false)
        keyClick(Qt.Key_Return, Qt.NoModifier)
        verify(chooser.opened)
        mouseClick(find("chooserUp", chooser.contentItem))
        tryCompare(chooser, "folder", parent)
        compare(find("chooserError", chooser.contentItem), null)
        compare(find("chooserAccept", chooser.footer).enabled, true)
    }

    // Tab reaches the places, "上一级", the list, the name field and both buttons.
    function test_tabReachesEverything() {
        DataExchange.rememberFolder(folder("tab"))
        const chooser = chooserFrom("backupRow")
        const seen = []
        for (let i = 0; i < 20; ++i) {
            keyClick(Qt.Key_Tab)
            const item = app.activeFocusItem
            if (item && item.objectName && seen.indexOf(item.objectName) < 0)
                seen.push(item.objectName)
        }
        for (const name of ["chooserUp", "chooserList", "chooserName", "chooserCancel", "chooserAccept"])
            verify(seen.indexOf(name) >= 0, name + " never took the keys: " + seen.join(","))
    }

    // The template and the QR picture are saved under their own names.
    function test_savedResources() {
        const out = folder("out")
        DataExchange.rememberFolder(out)
        mouseClick(waitFind("excelRow", openMine()))
        const page = waitFind("excelImportPage")
        tryCompare(Router.stack, "busy", false)
        mouseClick(find("templateButton", page))
        let chooser = openedChooser()
        compare(find("chooserName", chooser.contentItem).text, "template.xlsx")
        keyClick(Qt.Key_Return)
        tryCompare(chooser, "visible", false)
        tryVerify(() => paths.exists(out + "/template.xlsx"))
        Router.pop()
        tryCompare(Router.stack, "busy", false)
        mouseClick(waitFind("qrRow", openMine()))
        const qr = waitFind("fullscreenImagePage")
        tryCompare(Router.stack, "busy", false)
        mouseClick(find("saveImageButton", qr))
        chooser = openedChooser()
        compare(find("chooserName", chooser.contentItem).text, "wechat.png")
        keyClick(Qt.Key_Return)
        tryCompare(chooser, "visible", false)
        tryVerify(() => paths.exists(out + "/wechat.png"))
        compare(files.hash(out + "/wechat.png"), files.hash(":/qt/qml/App/assets/images/wechat.png"))
        compare(shownMessages(), [])
    }
}
