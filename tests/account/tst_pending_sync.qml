import QtQuick
import QtQuick.Controls
import QtQml
import QtTest
import App
import "../qml/find_item.js" as Find

// Changes that have not reached the backend, on the whole app against a real PocketBase: the
// Mine tab's account row shows when the last sync ended well and counts them (a change of a record, or a new chart saved on the
// QiMen screens) while the server is away and says all is synced again once they went
// out by themselves; the list screens' refresh button, F5 and Ctrl+R run what
// pull-to-refresh runs.
TestCase {
    id: road
    name: "PendingSync"
    when: windowShown
    width: 1100
    height: 900

    property var app: null
    readonly property string password: "Secret-pass-9"

    Component {
        id: appComponent
        MyApp { width: 1100; height: 900 }
    }

    // The QiMen rows as the list shows them, with their backend ids.
    Instantiator {
        id: rows
        model: AppContainer.qimenList.model
        delegate: QtObject {
            property var record: model.record
            property var objectId: model.objectId
        }
    }

    function find(objectName, from) { return Find.find(app.contentItem, app.Overlay.overlay, objectName, from) }
    function tab(index) {
        app.navigation().select(index)
        tryVerify(() => app.navigation().currentPage() !== null && app.navigation().currentPage().visible, 5000)
        return app.navigation().currentPage()
    }
    function accountRow() {
        const mine = tab(3)
        tryVerify(() => find("accountRow", mine) !== null, 5000)
        return find("accountRow", mine)
    }
    // The list's row of the record with this question, or null.
    function savedRow(question) {
        for (let i = 0; i < rows.count; ++i)
            if (rows.objectAt(i) && rows.objectAt(i).record.question === question)
                return rows.objectAt(i)
        return null
    }
    // Scrolls the flickable so the item shows, and gives it back.
    function reveal(flickable, item) {
        const y = item.mapToItem(flickable.contentItem, 0, 0).y
        flickable.contentY = Math.max(0, Math.min(y - flickable.height / 2,
                                                  flickable.contentHeight - flickable.height))
        return item
    }
    function syncStarts() { return appLog.linesContaining("SyncDataType.qimen 数据同步开始").length }
    function signedOutSkips() { return appLog.linesContaining("未登录，跳过数据同步").length }
    function answer(call) {
        let outcome = null
        call((success, message) => outcome = { success, message })
        tryVerify(() => outcome !== null, 15000)
        return outcome
    }

    function initTestCase() {
        compare(pbServer.error(), "", "the test server runs")
        appLog.start()
        app = appComponent.createObject(null)
        verify(app)
        app.show()
        tryVerify(() => app.visible)
        let outcome = answer(done => AppContainer.auth.signUpFor("pat@example.com", road.password, "pat", done))
        verify(outcome.success, outcome.message)
        outcome = answer(done => AppContainer.auth.loginFor("pat", road.password, done))
        verify(outcome.success, outcome.message)
        verify(AppContainer.auth.signedIn)
    }

    function test_1_changeSavedWhileTheServerIsAway() {
        const row = accountRow()
        tryCompare(row, "subtitle", "数据已安全同步至云端")
        // The sign-in's full sync has ended well: the row says when, on China's clock.
        tryVerify(() => /^上次同步 (\d+年)?\d+月\d+日 \d\d:\d\d$/.test(row.note), 20000, "last sync: " + row.note)
        compare(row.noteWarns, false)

        // A record that has its backend copy.
        const draft = AppContainer.qimenCreate
        draft.reset()
        draft.setDate(ChineseCalendar.makeDateTime(2024, 5, 1, 12, 30))
        draft.setQuestion("离线修改")
        AppContainer.qimenList.add(draft.draft)
        draft.reset()
        tryVerify(() => rows.count === 1 && !!rows.objectAt(0).objectId, 20000, "the record has its backend copy")
        compare(row.subtitle, "数据已安全同步至云端")

        // Saved again while the server is away: one change waits, and the row says so.
        pbServer.stop()
        AppContainer.qimenList.add(rows.objectAt(0).record.copyWith({ summary: "服务器停止时写下" }))
        tryCompare(AppContainer.syncState, "pendingCount", 1, 20000)
        tryCompare(row, "subtitle", "1 条修改待同步")

        // Back on the same port and data: the change goes out with nobody asking.
        verify(pbServer.restart(), pbServer.error())
        tryCompare(AppContainer.syncState, "pendingCount", 0, 60000)
        compare(row.subtitle, "数据已安全同步至云端")
        tryVerify(() => row.note.startsWith("上次同步 "), 20000, "after the retry: " + row.note)
    }

    // A chart cast and saved on the QiMen screens while the server is away has no backend
    // copy yet: it waits like a change does, and goes out by itself once the server is back.
    function test_1b_newChartSavedWhileTheServerIsAway() {
        const row = accountRow()
        tryCompare(row, "subtitle", "数据已安全同步至云端", 20000)

        const list = tab(2)
        tryVerify(() => find("addButton", list) !== null, 5000)
        mouseClick(find("addButton", list))
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        const page = Router.stack.currentItem
        compare(page.objectName, "qimenPage")
        page.draft.setDate(ChineseCalendar.makeDateTime(2024, 6, 21, 10, 0))
        mouseClick(find("startButton", page))
        tryCompare(page, "showingChart", true)
        const panel = find("qimenPanel", page)
        verify(panel)
        const question = reveal(panel, find("questionField", panel))
        question.forceActiveFocus()
        for (const c of "Offline")
            keyClick(c)
        compare(page.draft.question, "Offline")

        pbServer.stop()
        mouseClick(reveal(panel, find("saveButton", panel)))
        tryCompare(Router.stack, "depth", 1)
        tryCompare(Router.stack, "busy", false)
        tryVerify(() => savedRow("Offline") !== null, 20000, "the chart is in the list")
        verify(!savedRow("Offline").objectId, "no backend copy while the server is away")
        tryCompare(AppContainer.syncState, "pendingCount", 1, 20000)
        tryCompare(accountRow(), "subtitle", "1 条修改待同步")

        // Back on the same port and data: the chart is created there with nobody asking.
        verify(pbServer.restart(), pbServer.error())
        tryCompare(accountRow(), "subtitle", "数据已安全同步至云端", 60000)
        compare(AppContainer.syncState.pendingCount, 0)
        tryVerify(() => !!savedRow("Offline") && !!savedRow("Offline").objectId, 20000,
                  "the list shows the backend id")
    }

    function test_2_refreshButtonAndKeys_data() {
        return [
            { tag: "refresh button", how: "button" },
            { tag: "F5", how: "F5" },
            { tag: "Ctrl+R", how: "Ctrl+R" }
        ]
    }
    function test_2_refreshButtonAndKeys(data) {
        const page = tab(2)
        tryVerify(() => find("refreshButton", page) !== null, 5000)
        tryCompare(page, "refreshing", false, 20000)
        const button = find("refreshButton", page)
        compare(button.Accessible.name, "刷新")
        let hint = null
        for (let i = 0; i < button.children.length; ++i)
            if (button.children[i].tip !== undefined)
                hint = button.children[i]
        verify(hint)
        verify(hint.text.indexOf("刷新") === 0, hint.text)

        const before = syncStarts()
        if (data.how === "button")
            mouseClick(button)
        else if (data.how === "F5")
            keyClick(Qt.Key_F5)
        else
            keyClick(Qt.Key_R, Qt.ControlModifier)
        verify(page.refreshing, "the busy state of pull-to-refresh shows")
        tryCompare(page, "refreshing", false, 20000)
        verify(syncStarts() > before, "a sync of the kind ran")
    }

    function test_3_signedOutRefreshReloads() {
        AppContainer.auth.signOut()
        compare(accountRow().subtitle, "登录后数据将自动同步到云端")
        const page = tab(2)
        const before = signedOutSkips()
        keyClick(Qt.Key_F5)
        verify(page.refreshing)
        tryCompare(page, "refreshing", false, 20000)
        compare(signedOutSkips(), before + 1)
    }
}
