import QtQuick
import QtQuick.Controls
import QtTest
import App
import "find_item.js" as Finder

// The LiuYao and QiMen chart screens as a desktop user drives them, on a real store file:
// Enter casts, Ctrl+S saves, and every way of leaving unsaved work asks first.
TestCase {
    id: desk
    name: "DivinationDesktop"
    when: windowShown
    width: 1100
    height: 900

    property var app: null

    Component {
        id: appComponent
        MyApp { width: 1100; height: 900 }
    }

    // The tab of each kind, its count and the screen's names.
    readonly property var kinds: ({
        liuyao: { tab: 0, count: "liuyaoCount", page: "liuyaoPage", panel: "liuyaoPanel" },
        qimen: { tab: 2, count: "qimenCount", page: "qimenPage", panel: "qimenPanel" }
    })

    function find(objectName, from) { return Finder.find(app.contentItem, app.Overlay.overlay, objectName, from) }
    function findIn(popup, objectName) {
        return find(objectName, popup.contentItem) || (popup.footer && find(objectName, popup.footer))
    }
    function currentPage() { return Router.stack.currentItem }
    function settle(depth) {
        tryCompare(Router.stack, "depth", depth)
        tryCompare(Router.stack, "busy", false)
    }
    function typeText(text) {
        for (const c of text)
            keyClick(c === " " ? Qt.Key_Space : c)
    }
    function listOf(kind) { return app.navigation().pages.children[kinds[kind].tab] }

    // Ctrl+N on the kind's tab opens the form; Enter casts with what the form starts from.
    function castNew(kind) {
        app.navigation().select(kinds[kind].tab)
        tryCompare(listOf(kind).list, "status", RecordList.Data)
        keyClick(Qt.Key_N, Qt.ControlModifier)
        settle(2)
        const page = currentPage()
        compare(page.objectName, kinds[kind].page)
        compare(page.showingChart, false)
        keyClick(Qt.Key_Return)
        tryCompare(page, "showingChart", true)
        tryVerify(() => find(kinds[kind].panel, page) !== null)
        return page
    }

    function leaveBy(way, page) {
        if (way === "arrow") mouseClick(find("pageBack", page))
        else if (way === "esc") keyClick(Qt.Key_Escape)
        else if (way === "altLeft") keyClick(Qt.Key_Left, Qt.AltModifier)
        else app.close()
    }

    function initTestCase() {
        app = appComponent.createObject(null)
        app.show()
    }

    function init() {
        // A window closed by a test is shown again, asking again on the next close.
        app.leaving = false
        if (!app.visible)
            app.show()
        app.requestActivate()
        tryVerify(() => app.active)
    }

    function cleanup() {
        while (Router.stack.depth > 1)
            Router.stack.pop(null, StackView.Immediate)
        AppContainer.qimenCreate.reset()
    }

    // Every way of leaving a cast, unsaved chart asks; "取消" stays, "确定" leaves unsaved.
    function test_1_unsavedChartAsks_data() {
        const rows = []
        for (const kind of ["liuyao", "qimen"])
            for (const way of ["arrow", "esc", "altLeft", "close"])
                rows.push({ tag: kind + " " + way, kind: kind, way: way })
        return rows
    }
    function test_1_unsavedChartAsks(data) {
        const page = castNew(data.kind)
        leaveBy(data.way, page)
        const guard = page.leaveGuard
        tryCompare(guard, "opened", true)
        compare(findIn(guard.dialog, "confirmText").text, "放弃未保存的排盘？")
        mouseClick(findIn(guard.dialog, "cancelButton"))
        tryCompare(guard.dialog, "visible", false)
        compare(Router.stack.depth, 2)
        verify(app.visible)
        compare(page.showingChart, true)

        leaveBy(data.way, page)
        tryCompare(guard, "opened", true)
        mouseClick(findIn(guard.dialog, "okButton"))
        if (data.way === "close")
            tryCompare(app, "visible", false)
        else
            settle(1)
        compare(AppContainer[kinds[data.kind].count], 0)
    }

    // An untouched form leaves at once; so does a stored chart left as it was. A stored
    // chart whose question changed asks.
    function test_2_onlyChangesAsk_data() {
        return [{ tag: "liuyao", kind: "liuyao" }, { tag: "qimen", kind: "qimen" }]
    }
    function test_2_onlyChangesAsk(data) {
        app.navigation().select(kinds[data.kind].tab)
        keyClick(Qt.Key_N, Qt.ControlModifier)
        settle(2)
        keyClick(Qt.Key_Escape)
        settle(1)

        // Ctrl+S without a question says so and stays; with one it saves and closes.
        const page = castNew(data.kind)
        const panel = find(kinds[data.kind].panel, page)
        keyClick(Qt.Key_S, Qt.ControlModifier)
        compare(find("questionError", panel).text, "卦题不能为空")
        compare(Router.stack.depth, 2)
        find("questionField", panel).forceActiveFocus()
        typeText("Keys")
        keyClick(Qt.Key_S, Qt.ControlModifier)
        settle(1)
        tryCompare(AppContainer, kinds[data.kind].count, 1)

        const list = listOf(data.kind).list
        tryVerify(() => find("recordList", listOf(data.kind)) !== null
                  && find("recordList", listOf(data.kind)).count === 1)
        const records = find("recordList", listOf(data.kind))
        tryVerify(() => !records.moving && records.itemAtIndex(0) !== null)
        mouseClick(records.itemAtIndex(0))
        settle(2)
        verify(!currentPage().unsaved)
        keyClick(Qt.Key_Escape)
        settle(1)

        tryVerify(() => !records.moving && records.itemAtIndex(0) !== null)
        mouseClick(records.itemAtIndex(0))
        settle(2)
        const stored = currentPage()
        tryVerify(() => find(kinds[data.kind].panel, stored) !== null)
        const question = find("questionField", find(kinds[data.kind].panel, stored))
        question.forceActiveFocus()
        keyClick(Qt.Key_End)
        typeText("!")
        keyClick(Qt.Key_Escape)
        tryCompare(stored.leaveGuard, "opened", true)
        mouseClick(findIn(stored.leaveGuard.dialog, "okButton"))
        settle(1)
        // Dropped, not saved: the stored question is unchanged.
        compare(AppContainer[kinds[data.kind].count], 1)
        compare(records.model.data(records.model.index(0, 0), 256).question, "Keys")
    }
}
