import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import App

// The Mine tab on a real store file: its rows, the account row's line of the last sync,
// the colour mode (the whole window follows), the spreadsheet import with the template,
// clearing one kind, the export of every record to a workbook the import reads back (and of
// chosen records), and the store file's backup and restore with refusals that change
// nothing.
TestCase {
    id: test
    name: "Mine"
    when: windowShown
    width: 1100
    height: 800

    property var app: null

    Timer {
        id: ticker
        property int ticks: 0
        interval: 1
        repeat: true
        onTriggered: ++ticks
    }

    // The BaZi list's rows as record values, as a list's selection would hand them over.
    Instantiator {
        id: baziRows
        model: test.app ? AppContainer.baziList.model : null
        delegate: QtObject { required property var record }
    }

    Component {
        id: appComponent
        MyApp { width: 1100; height: 800 }
    }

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
    function fileUrl(name) { return "file://" + documentsPath + "/" + name }
    function shownMessages() {
        return [Messages.current].concat(Messages.pending.map(e => e.text)).filter(t => t !== "")
    }
    function openMine() {
        app.navigation().select(3)
        return waitFind("minePage")
    }
    function push(rowName, pageName) {
        const mine = openMine()
        mouseClick(waitFind(rowName, mine))
        const page = waitFind(pageName)
        tryCompare(Router.stack, "busy", false)
        return page
    }
    function counts() {
        return [AppContainer.liuyaoCount, AppContainer.baziCount, AppContainer.qimenCount].join(",")
    }
    // Imports a workbook through the import screen and waits for its result messages.
    function importAndWait(page, name) {
        let finished = false
        page.importFrom(fileUrl(name), () => finished = true)
        tryVerify(() => finished, 10000, name + " never finished importing")
        compare(DataExchange.importing, false)
    }
    // Imports the template (one record per sheet).
    function importTemplate(page) {
        page.saveTemplateTo(fileUrl("template.xlsx"))
        importAndWait(page, "template.xlsx")
    }

    function initTestCase() {
        app = appComponent.createObject(null)
        verify(app)
    }
    function cleanupTestCase() { app.destroy() }
    // A test that failed while holding the workbook reads must not hold the next one's.
    function cleanup() { DataExchange.holdImportsForTesting(false) }
    function init() {
        Messages.clearAll()
        while (Router.stack.depth > 1)
            Router.pop()
        tryCompare(Router.stack, "busy", false)
    }

    function test_rows() {
        const mine = openMine()
        const rows = [["accountRow", "登录"], ["backupRow", "数据备份"], ["restoreRow", "数据库文件导入"],
                      ["excelRow", "Excel文件导入"], ["excelExportRow", "导出Excel"], ["qrRow", "微信公众号"], ["siteRow", "官方网站"],
                      ["privacyRow", "隐私政策"], ["updateRow", "检查更新"]]
        let lastY = -1
        for (const [name, title] of rows) {
            const row = find(name, mine)
            verify(row, name)
            compare(row.title, title)
            compare(row.trailing, "chevron_right")
            const y = row.mapToItem(mine, 0, 0).y
            verify(y > lastY, name + " is out of order")
            lastY = y
        }
        compare(find("updateRow", mine).subtitle, "v" + AppContainer.appVersion)
        verify(AboutLinks.privacyPolicy.startsWith(AboutLinks.officialSite))
        verify(AboutLinks.privacyPolicy.endsWith("/privacy-policy.html"))
    }

    // The Mine tab and the account screens' privacy line open one and the same address.
    function test_privacyAddressOfEveryScreen() {
        const mine = openMine()
        openedUrls.clear()
        mouseClick(find("privacyRow", mine))
        tryCompare(openedUrls, "count", 1)
        mouseClick(find("accountRow", mine))
        const signIn = waitFind("signInPage")
        tryCompare(Router.stack, "busy", false)
        mouseClick(waitFind("privacyLink", signIn))
        tryCompare(openedUrls, "count", 2)
        compare(openedUrls.at(1), openedUrls.at(0))
        compare(openedUrls.at(0), AboutLinks.privacyPolicy)
    }

    Component {
        id: accountRowComponent
        Item {
            property alias row: row
            property alias account: account
            property alias sync: sync
            width: 500
            height: 120
            QtObject {
                id: account
                property bool signedIn: true
                property string username: "tessory_user"
                property string email: "user@example.com"
                property bool verified: true
            }
            QtObject {
                id: sync
                property int pendingCount: 0
                property string lastSyncText: ""
                property string lastFailure: ""
                property int skippedCount: 0
                property var skippedRecords: []
            }
            AccountRow { id: row; auth: account; syncState: sync }
        }
    }

    // The row's third line follows the sync state: nothing before the first run, the time
    // of the last good run, the failure's words until a later run ends well, nothing
    // signed out. The pending line stays beside it.
    function test_accountRowShowsTheSync() {
        // In the app's window, so the row is shown and its lines are laid out.
        const holder = createTemporaryObject(accountRowComponent, app.contentItem)
        const row = holder.row
        const shownNote = () => { const label = find("entryNote", row); return label ? label.text : "" }
        compare(row.note, "")
        compare(shownNote(), "")
        const heightBefore = row.implicitHeight

        holder.sync.lastSyncText = "12月14日 21:05"
        compare(shownNote(), "上次同步 12月14日 21:05")
        compare(row.noteWarns, false)
        tryVerify(() => row.implicitHeight > heightBefore, 1000, "the line takes room of its own")

        holder.sync.pendingCount = 2
        holder.sync.lastFailure = "登录已失效，请重新登录"
        compare(shownNote(), "同步失败：登录已失效，请重新登录")
        compare(find("entrySubtitle", row).text, "2 条修改待同步")
        compare(row.noteWarns, true)
        verify(Qt.colorEqual(find("entryNote", row).color, Theme.red(row.dark)))
        verify(row.Accessible.name.indexOf("同步失败：登录已失效") >= 0, row.Accessible.name)

        holder.sync.lastFailure = ""
        holder.sync.lastSyncText = "12月14日 21:30"
        compare(shownNote(), "上次同步 12月14日 21:30")

        holder.account.signedIn = false
        compare(row.note, "")
        compare(shownNote(), "")
    }

    // Backend records the sync left alone: a short line with a button of its own, reached
    // by Tab from the row; Enter lists them with their reasons, Esc closes the list and
    // the focus is back on the button. Nothing of it signed out.
    function test_accountRowShowsSkippedRecords() {
        const holder = createTemporaryObject(accountRowComponent, app.contentItem)
        const row = holder.row
        compare(row.alert, "")
        compare(find("entryAlertButton", row), null)

        holder.sync.lastSyncText = "12月14日 21:05"
        holder.sync.skippedRecords = [{ kind: "六爻", title: "两条爻", reason: "六爻应为六条，这里有 2 条" },
                                      { kind: "八字", title: "", reason: "日期不在 0001 至 2200 年之间（2300-01-01 00:00:00.000Z）" }]
        holder.sync.skippedCount = 2
        compare(find("entryAlert", row).text, "2 条云端记录无法读取")
        verify(Qt.colorEqual(find("entryAlert", row).color, Theme.red(row.dark)))
        compare(find("entryNote", row).text, "上次同步 12月14日 21:05")
        verify(row.Accessible.name.indexOf("2 条云端记录无法读取") >= 0, row.Accessible.name)
        const button = find("entryAlertButton", row)
        verify(button)
        compare(button.text, "查看")

        row.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Tab)
        tryVerify(() => button.activeFocus, 1000, "Tab reaches the button")
        keyClick(Qt.Key_Return)
        const list = waitFind("skippedList")
        compare(Router.stack.depth, 1) // the row's own click did not run
        tryCompare(list, "count", 2)
        const titles = [], reasons = []
        for (let i = 0; i < list.count; ++i) {
            list.currentIndex = i
            titles.push(find("skippedTitle", list.currentItem).text)
            reasons.push(find("skippedReason", list.currentItem).text)
        }
        compare(titles, ["六爻 · 两条爻", "八字 · （无标题）"])
        compare(reasons[0], "六爻应为六条，这里有 2 条")
        const close = waitFind("closeButton")
        compare(close.text, "关闭")
        tryVerify(() => close.activeFocus, 1000, "关闭 has the focus")
        keyClick(Qt.Key_Escape)
        tryVerify(() => find("skippedList") === null, 3000, "the list closes")
        tryVerify(() => button.activeFocus, 1000, "the focus is back on the button")

        holder.sync.skippedCount = 0
        compare(row.alert, "")
        holder.sync.skippedCount = 1
        holder.account.signedIn = false
        compare(row.alert, "")
    }

    // The app's own row shows nothing of a sync before any has run.
    function test_accountRowBeforeAnySync() {
        const mine = openMine()
        const row = waitFind("accountRow", mine)
        compare(row.syncState, AppContainer.syncState)
        compare(AppContainer.syncState.lastSyncText, "")
        compare(AppContainer.syncState.lastFailure, "")
        compare(AppContainer.syncState.skippedCount, 0)
        compare(row.note, "")
        compare(row.alert, "")
    }

    function test_colourMode_data() {
        return [{ tag: "dark", value: ColorMode.Dark, dark: true }, { tag: "light", value: ColorMode.Light, dark: false },
                { tag: "dark again", value: ColorMode.Dark, dark: true }]
    }
    function test_colourMode(data) {
        const mine = openMine()
        mouseClick(find("settingsButton", mine.header))
        const settings = waitFind("settingsPage")
        tryCompare(Router.stack, "busy", false)
        mouseClick(waitFind("themeRow" + data.value, settings))
        tryCompare(AppContainer, "themeMode", data.value)
        tryCompare(app, "dark", data.dark)
        compare(app.Material.theme, data.dark ? Material.Dark : Material.Light)
        for (const v of [0, 1, 2])
            compare(find("themeRow" + v, settings).trailing, v === data.value ? "check" : "", "row " + v)
        // Esc goes back to the tab, which is drawn in the same mode.
        keyClick(Qt.Key_Escape)
        tryCompare(Router.stack, "depth", 1)
        compare(mine.Material.theme, app.Material.theme)
    }

    function test_importAndClear() {
        const page = push("excelRow", "excelImportPage")
        const before = [AppContainer.liuyaoCount, AppContainer.baziCount, AppContainer.qimenCount]
        importTemplate(page)
        compare(shownMessages(), ["数据导入中，请稍候...", "六爻数据导入成功\n导入 1 条",
                                  "八字数据导入成功\n导入 1 条", "奇门数据导入成功\n导入 1 条"])
        tryVerify(() => counts() === [before[0] + 1, before[1] + 1, before[2] + 1].join(","), 3000, counts())

        // Clearing asks first; "取消" keeps everything, "确定" clears only that kind.
        mouseClick(find("clearButton0", page))
        const dialog = page.clearDialog
        tryCompare(dialog, "opened", true)
        compare(dialog.title, "清空六爻数据")
        compare(find("confirmText", dialog.contentItem).text, "确定要清空数据吗？")
        // It opens on "取消": Enter right away keeps the data.
        verify(find("cancelButton", dialog.footer).activeFocus)
        keyClick(Qt.Key_Return)
        tryCompare(dialog, "visible", false)
        compare(AppContainer.liuyaoCount, before[0] + 1)
        mouseClick(find("clearButton0", page))
        tryCompare(dialog, "opened", true)
        keyClick(Qt.Key_Escape)
        tryCompare(dialog, "visible", false)
        compare(AppContainer.liuyaoCount, before[0] + 1)
        mouseClick(find("clearButton0", page))
        tryCompare(dialog, "opened", true)
        mouseClick(find("okButton", dialog.footer))
        tryCompare(AppContainer, "liuyaoCount", 0)
        compare(AppContainer.baziCount, before[1] + 1)
        verify(shownMessages().indexOf("已清空六爻数据") >= 0)
    }

    function test_importRefusals() {
        const page = push("excelRow", "excelImportPage")
        const before = counts()
        // A picture renamed to .xlsx is no workbook.
        DataExchange.saveResource(":/qt/qml/App/assets/images/wechat.png", documentsPath + "/picture.xlsx")
        importAndWait(page, "picture.xlsx")
        const texts = shownMessages()
        compare(texts.length, 1)
        verify(texts[0].startsWith("解析Excel源文件失败，请检查格式\n"), texts[0])
        verify(texts[0].length > "解析Excel源文件失败，请检查格式\n".length)
        wait(200)
        compare(counts(), before)
    }

    // A large workbook is read off the UI thread: the screen shows it is busy, keeps
    // drawing and answering while the rows are read, and the result comes as usual.
    function test_largeImportKeepsTheScreenResponsive() {
        const rows = 8000
        verify(workbooks.writeQimenRows(documentsPath + "/large.xlsx", rows))
        const page = push("excelRow", "excelImportPage")
        const before = AppContainer.qimenCount
        let finished = false
        ticker.ticks = 0
        // The read is held at its start: on a fast machine it would otherwise be over
        // before this thread's next turn of the event loop, and nothing could be watched.
        DataExchange.holdImportsForTesting(true)
        ticker.start()
        page.importFrom(fileUrl("large.xlsx"), () => { finished = true; ticker.stop() })
        // The call returned before the workbook was read.
        verify(!finished)
        compare(DataExchange.importing, true)
        const busy = find("importBusy", page)
        verify(busy && busy.running && busy.visible)
        compare(find("importButton", page).enabled, false)
        compare(shownMessages(), ["数据导入中，请稍候..."])
        // The event loop keeps turning while the read is pending: the timer fires meanwhile.
        tryVerify(() => ticker.ticks >= 3, 5000, "no event was handled while the workbook was read")
        verify(!finished)
        DataExchange.holdImportsForTesting(false)
        tryVerify(() => finished, 20000, "the import never finished")
        compare(DataExchange.importing, false)
        tryCompare(busy, "visible", false)
        compare(find("importButton", page).enabled, true)
        compare(shownMessages(), ["数据导入中，请稍候...", "奇门数据导入成功\n导入 " + rows + " 条"])
        tryCompare(AppContainer, "qimenCount", before + rows, 10000)
    }

    function test_backupAndRestore() {
        const importPage = push("excelRow", "excelImportPage")
        const before = [AppContainer.liuyaoCount, AppContainer.baziCount, AppContainer.qimenCount]
        importTemplate(importPage)
        const saved = [before[0] + 1, before[1] + 1, before[2] + 1].join(",")
        tryVerify(() => counts() === saved, 3000, counts())
        init()
        const mine = openMine()
        mine.exportTo(fileUrl("backup.vesk"))
        compare(shownMessages(), [])
        AppContainer.liuyaoList.clear()
        AppContainer.qimenList.clear()
        tryCompare(AppContainer, "qimenCount", 0)

        // Refused: the wrong extension, and a file that is no store; nothing switches.
        mine.importFrom(fileUrl("data.db"))
        compare(shownMessages(), ["请选择.vesk格式的文件"])
        DataExchange.saveResource(":/qt/qml/App/assets/images/wechat.png", documentsPath + "/picture.vesk")
        Messages.clearAll()
        mine.importFrom(fileUrl("picture.vesk"))
        const refusal = shownMessages()[0]
        verify(refusal.startsWith("导入失败："), refusal)
        verify(refusal.endsWith("当前数据未改变"), refusal)
        wait(200)
        compare(AppContainer.qimenCount, 0)

        // The backup brings every record back.
        Messages.clearAll()
        mine.importFrom(fileUrl("backup.vesk"))
        compare(shownMessages(), ["导入成功"])
        tryVerify(() => counts() === saved, 3000, counts())
    }

    function exportAndWait(mine, name) {
        let result = null
        mine.exportExcelTo(fileUrl(name), r => result = r)
        compare(DataExchange.exporting, true)
        compare(find("excelExportRow", mine).enabled, false)
        tryVerify(() => result !== null, 20000, name + " never finished exporting")
        compare(DataExchange.exporting, false)
        return result
    }

    // 导出Excel offers a save dialog with a dated name, writes every record off the UI
    // thread, and the import brings them all back; a failure says why.
    function test_excelExport() {
        let mine = openMine()
        mouseClick(find("excelExportRow", mine))
        const chooser = waitFind("fileChooserContent").chooser
        tryCompare(chooser, "opened", true)
        verify(/^tessory-records-\d{4}-\d{2}-\d{2}\.xlsx$/.test(chooser.fileName), chooser.fileName)
        compare(chooser.fileName, DataExchange.excelExportFileName())
        keyClick(Qt.Key_Escape)
        tryCompare(chooser, "visible", false)

        const importPage = push("excelRow", "excelImportPage")
        const before = [AppContainer.liuyaoCount, AppContainer.baziCount, AppContainer.qimenCount]
        importTemplate(importPage)
        const saved = [before[0] + 1, before[1] + 1, before[2] + 1].join(",")
        tryVerify(() => counts() === saved, 3000, counts())
        const total = AppContainer.liuyaoCount + AppContainer.baziCount + AppContainer.qimenCount
        init()
        mine = openMine()
        const result = exportAndWait(mine, "all.xlsx")
        compare(result.ok, true)
        compare(result.exported, total)
        compare(shownMessages(), ["已导出 " + total + " 条记录"])

        AppContainer.liuyaoList.clear()
        AppContainer.baziList.clear()
        AppContainer.qimenList.clear()
        tryCompare(AppContainer, "qimenCount", 0)
        tryCompare(AppContainer, "baziCount", 0)
        tryCompare(AppContainer, "liuyaoCount", 0)
        importAndWait(push("excelRow", "excelImportPage"), "all.xlsx")
        tryVerify(() => counts() === saved, 5000, counts())

        init()
        mine = openMine()
        Messages.clearAll()
        const failed = exportAndWait(mine, "missing/all.xlsx")
        compare(failed.ok, false)
        const texts = shownMessages()
        compare(texts.length, 1)
        verify(texts[0].startsWith("导出失败：") && texts[0].length > 5, texts[0])
    }

    // A list's selection: record values, or a kind and ids; only those kinds get a sheet.
    function test_exportChosenRecords() {
        importTemplate(push("excelRow", "excelImportPage"))
        tryVerify(() => baziRows.count > 0, 5000)
        let result = null
        DataExchange.exportRecords(fileUrl("chosen.xlsx"), [baziRows.objectAt(0).record], r => result = r)
        tryVerify(() => result !== null, 10000)
        compare(result.message, "已导出 1 条记录")
        const id = baziRows.objectAt(0).record.id
        result = null
        DataExchange.exportRecords(fileUrl("chosen2.xlsx"), [{ kind: RecordKind.Bazi, ids: [id, 987654321] },
                                                             { kind: "qimen", ids: [] }], r => result = r)
        tryVerify(() => result !== null, 10000)
        compare(result.ok, true)
        compare(result.exported, 1)
        result = null
        DataExchange.exportRecords(fileUrl("chosen3.xlsx"), [{ kind: "tarot", ids: [1] }], r => result = r)
        tryVerify(() => result !== null, 10000)
        compare(result.ok, false)
        verify(result.message.startsWith("导出失败："), result.message)
    }
}
