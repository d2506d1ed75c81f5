import QtQuick
import QtQuick.Controls
import QtTest
import App
import "find_item.js" as Finder

// The BaZi screens as a desktop user drives them, on a real store file: keyboard shortcuts,
// the question before unsaved work is dropped, names of spaces, the no-match view, and
// what the chart tells about itself.
TestCase {
    id: desk
    name: "BaziDesktop"
    when: windowShown
    width: 1100
    height: 800

    property var app: null

    Component {
        id: appComponent
        MyApp { width: 1100; height: 800 }
    }

    function find(objectName, from) { return Finder.find(app.contentItem, app.Overlay.overlay, objectName, from) }
    function findIn(popup, objectName) {
        return find(objectName, popup.contentItem) || (popup.footer && find(objectName, popup.footer))
    }
    function listPage() { return app.navigation().pages.children[1] }
    function currentPage() { return Router.stack.currentItem }
    function settle(depth) {
        tryCompare(Router.stack, "depth", depth)
        tryCompare(Router.stack, "busy", false)
    }
    function typeText(text) {
        for (const c of text)
            keyClick(c === " " ? Qt.Key_Space : c)
    }

    // A new chart through the keyboard: Ctrl+N, the name typed into the focused field, Enter.
    function castNewChart(name) {
        keyClick(Qt.Key_N, Qt.ControlModifier)
        settle(2)
        const page = currentPage()
        tryVerify(() => find("nameField", page) && find("nameField", page).activeFocus, 2000,
                  "the name field has focus when the form opens")
        typeText(name)
        keyClick(Qt.Key_Return)
        tryCompare(page, "showingChart", true)
        return page
    }

    function initTestCase() {
        app = appComponent.createObject(null)
        app.show()
        app.requestActivate()
        tryVerify(() => app.active)
        app.navigation().select(1)
        tryCompare(listPage().list, "status", RecordList.Data)
    }

    function init() {
        if (!app.visible)
            app.show()
        app.requestActivate()
        tryVerify(() => app.active)
    }

    function cleanup() {
        // Leave every test on the list, whatever it left open.
        while (Router.stack.depth > 1) {
            Router.stack.pop(null, StackView.Immediate)
        }
        AppContainer.baziCreate.reset()
    }

    function test_1_spacesOnlyNameIsEmpty() {
        keyClick(Qt.Key_N, Qt.ControlModifier)
        settle(2)
        const page = currentPage()
        tryVerify(() => find("nameField", page) !== null)
        typeText("   ")
        keyClick(Qt.Key_Return)
        compare(find("nameError", page).text, "命主不能为空")
        compare(page.showingChart, false)
    }

    // Every way of leaving a cast, unsaved chart asks first; "取消" stays, "确定" leaves.
    function test_2_unsavedChartAsks_data() {
        return [{ tag: "back arrow", way: "arrow" }, { tag: "Esc", way: "esc" },
                { tag: "Alt+Left", way: "altLeft" }, { tag: "window close", way: "close" }]
    }
    function test_2_unsavedChartAsks(data) {
        const page = castNewChart("Ask")
        compare(find("titleName", page).text, "Ask")
        const leave = () => {
            if (data.way === "arrow") mouseClick(find("pageBack", page))
            else if (data.way === "esc") keyClick(Qt.Key_Escape)
            else if (data.way === "altLeft") keyClick(Qt.Key_Left, Qt.AltModifier)
            else app.close()
        }
        leave()
        const guard = page.leaveGuard
        tryCompare(guard, "opened", true)
        compare(findIn(guard.dialog, "confirmText").text, "放弃未保存的排盘？")
        mouseClick(findIn(guard.dialog, "cancelButton"))
        tryCompare(guard.dialog, "visible", false)
        compare(Router.stack.depth, 2)
        verify(app.visible)
        compare(page.showingChart, true)

        leave()
        tryCompare(guard, "opened", true)
        mouseClick(findIn(guard.dialog, "okButton"))
        if (data.way === "close") {
            tryCompare(app, "visible", false)
        } else {
            settle(1)
        }
        compare(AppContainer.baziCount, 0)
    }

    // An untouched new chart and an unchanged stored one leave without a question; a
    // changed stored one asks.
    function test_3_onlyChangesAsk() {
        keyClick(Qt.Key_N, Qt.ControlModifier)
        settle(2)
        keyClick(Qt.Key_Escape)
        settle(1)

        const page = castNewChart("Kept")
        keyClick(Qt.Key_S, Qt.ControlModifier)
        settle(1)
        tryCompare(AppContainer, "baziCount", 1)

        tryVerify(() => find("recordList", listPage()) && find("recordList", listPage()).count === 1)
        const card = find("recordList", listPage()).itemAtIndex(0)
        mouseClick(card)
        settle(2)
        const stored = currentPage()
        keyClick(Qt.Key_Escape)
        settle(1)

        mouseClick(find("recordList", listPage()).itemAtIndex(0))
        settle(2)
        currentPage().draft.setSummary("changed")
        keyClick(Qt.Key_Escape)
        tryCompare(currentPage().leaveGuard, "opened", true)
        mouseClick(findIn(currentPage().leaveGuard.dialog, "okButton"))
        settle(1)
    }

    // A search without a match says so and offers to clear it; Ctrl+F focuses the search,
    // Esc in it clears it.
    function test_4_noMatchAndSearchKeys() {
        tryCompare(AppContainer, "baziCount", 1)
        keyClick(Qt.Key_F, Qt.ControlModifier)
        const field = find("searchField", listPage())
        tryVerify(() => field.field.activeFocus)
        typeText("zzz")
        tryVerify(() => find("noMatchView", listPage()) !== null, 2000, "no-match view")
        compare(find("emptyState", listPage()), null)
        compare(find("noMatchText", listPage()).text, "没有与“zzz”匹配的记录")
        compare(field.labelText, "搜索(共 1 条记录)")
        mouseClick(find("noMatchAction", listPage()))
        compare(field.field.text, "")
        tryVerify(() => find("recordList", listPage()) && find("recordList", listPage()).count === 1)

        field.field.forceActiveFocus()
        typeText("zzz")
        tryVerify(() => find("noMatchView", listPage()) !== null)
        keyClick(Qt.Key_Escape)
        compare(field.field.text, "")
        tryVerify(() => find("recordList", listPage()) && find("recordList", listPage()).count === 1)
        compare(Router.stack.depth, 1)
    }

    // The chart names the person, labels the corrected moment, heads the luck columns and
    // writes the birthplace with province and city.
    function test_5_chartClarity() {
        keyClick(Qt.Key_N, Qt.ControlModifier)
        settle(2)
        const page = currentPage()
        page.draft.setName("王五")
        page.draft.setDateAndLunar(ChineseCalendar.makeDateTime(2024, 1, 16, 10, 0), false)
        page.draft.setIsSolar(true)
        page.draft.setRegion("朝阳区", 125.31)
        tryVerify(() => find("startButton", page) !== null)
        mouseClick(find("startButton", page))
        tryCompare(page, "showingChart", true)
        compare(find("titleName", page).text, "王五")
        verify(find("birthLine", page).text.indexOf(" 真太阳时 ") > 0, find("birthLine", page).text)
        // 朝阳区 of 长春市, not of 北京市: the stored longitude decides.
        compare(find("placeLine", page).text.replace(/\u00a0/g, " "), "出生地址：吉林省 长春市 朝阳区（经度 125.31°，校正 +21 分钟）")
        const header = find("luckHeader", page)
        compare(header.texts, ["起运年份/年龄", "大运", "纳音", "长生"])
        verify(find("saveAction", page).visible)

        // At 500 px the luck tabs overflow: the wheel scrolls them, and they stay in the card.
        app.width = 500
        const tabs = find("luckTabs", page)
        tryVerify(() => tabs.contentItem.contentWidth > tabs.width + 50)
        verify(tabs.clip)
        const view = tabs.contentItem
        const panel = find("baziPanel", page)
        panel.contentY = tabs.mapToItem(panel.contentItem, 0, 0).y - 100
        wait(50)
        mouseWheel(tabs, tabs.width / 2, tabs.height / 2, 0, -120)
        tryVerify(() => view.contentX > 0, 1000, "the wheel scrolls the tabs")
        app.width = 1100
    }

    // "按日期" changed last leads the order; "重置" brings back newest-created first.
    function test_6_sortChangedLastLeads() {
        const at = (y, m, d) => ChineseCalendar.makeDateTime(y, m, d, 10, 0)
        AppContainer.baziList.addList([
            { name: "早生晚建", date: at(1950, 1, 1), createdAt: at(2026, 12, 3) },
            { name: "晚生早建", date: at(2010, 1, 1), createdAt: at(2026, 12, 1) },
            { name: "无日期", createdAt: at(2026, 12, 2) }
        ])
        const page = listPage()
        const names = () => {
            const view = find("recordList", page)
            const out = []
            for (let i = 0; view && i < view.count; ++i)
                if (view.itemAtIndex(i) && view.itemAtIndex(i).name !== "Kept") out.push(view.itemAtIndex(i).name)
            return out
        }
        tryVerify(() => find("recordList", page) !== null && find("recordList", page).count === 4)
        compare(names(), ["早生晚建", "无日期", "晚生早建"])

        mouseClick(find("filterButton", page))
        const drawer = page.filterDrawer
        tryCompare(drawer, "opened", true)
        mouseClick(find("segment_顺序", find("sortByDate", drawer.contentItem)))
        mouseClick(find("confirmButton", drawer.contentItem))
        tryCompare(drawer, "visible", false)
        tryVerify(() => names().join() === ["早生晚建", "晚生早建", "无日期"].join(), 2000, names().join())

        mouseClick(find("filterButton", page))
        tryCompare(drawer, "opened", true)
        mouseClick(find("resetButton", drawer.contentItem))
        mouseClick(find("confirmButton", drawer.contentItem))
        tryVerify(() => names().join() === ["早生晚建", "无日期", "晚生早建"].join(), 2000, names().join())
    }
}
