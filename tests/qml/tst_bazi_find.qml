import QtQuick
import QtQuick.Controls
import QtTest
import App
import "find_item.js" as Finder

// 四柱反查 on the whole app, by the keyboard: reached from the BaZi list, the pillars set on
// the wheels, an impossible combination refused at once, the hour left open, and a span
// opened as a new chart that shows the pillars searched for.
TestCase {
    id: findTest
    name: "BaziFind"
    when: windowShown
    width: 1100
    height: 800

    property var app: null

    Component {
        id: appComponent
        MyApp { width: 1100; height: 800 }
    }

    function find(objectName, from) { return Finder.find(app.contentItem, app.Overlay.overlay, objectName, from) }
    function listPage() { return app.navigation().pages.children[1] }
    function currentPage() { return Router.stack.currentItem }
    function settle(depth) {
        tryCompare(Router.stack, "depth", depth)
        tryCompare(Router.stack, "busy", false)
    }
    function press(key, times) {
        for (let i = 0; i < times; ++i)
            keyClick(key)
    }
    function statusText() { return find("findStatus", currentPage()).text }
    function rows() { return find("spanList", currentPage()) }

    // Opens the screen by its shortcut; the keyboard starts on the year's stem.
    function openFind() {
        keyClick(Qt.Key_F, Qt.ControlModifier | Qt.ShiftModifier)
        settle(2)
        compare(currentPage().objectName, "baziFindPage")
        tryVerify(() => find("stemWheel0", currentPage()).activeFocus, 2000, "the year's stem has the keyboard")
        return currentPage()
    }

    // Every wheel turned to its first entry (甲 or 子) with Up, moving on by Tab.
    function allFirst() {
        for (let i = 0; i < 8; ++i) {
            const name = (i % 2 ? "branchWheel" : "stemWheel") + Math.floor(i / 2)
            tryVerify(() => find(name, currentPage()).activeFocus, 2000, name + " has the keyboard")
            press(Qt.Key_Up, 11)
            keyClick(Qt.Key_Tab)
        }
    }

    // From 甲子 甲子 甲子 甲子 (allFirst) to 甲子 丙子 甲子 甲子 by keys: the month's stem two
    // steps down; the spans are in once the search has ended.
    function pickJiaZiBingZi(page) {
        while (!find("stemWheel1", page).activeFocus)
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        press(Qt.Key_Down, 2)
        compare(page.query, [0, 0, 2, 0, 0, 0, 0, 0])
        tryVerify(() => !page.searching && rows().count > 1, 5000, "spans of 甲子 丙子 甲子 甲子")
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
        app.requestActivate()
        tryVerify(() => app.active)
    }

    function cleanup() {
        while (Router.stack.depth > 1)
            Router.stack.pop(null, StackView.Immediate)
        AppContainer.baziCreate.reset()
    }

    // The search bar's button and Ctrl+Shift+F open it; Esc, Alt+Left and the arrow go back.
    function test_1_reachAndLeave_data() {
        return [{ tag: "shortcut, Esc", open: "keys", leave: "esc" },
                { tag: "button, Alt+Left", open: "button", leave: "altLeft" },
                { tag: "button, back arrow", open: "button", leave: "arrow" }]
    }
    function test_1_reachAndLeave(data) {
        if (data.open === "keys") {
            openFind()
        } else {
            const button = find("findButton", listPage())
            verify(button, "the BaZi list's bar has the button")
            mouseClick(button)
            settle(2)
            compare(currentPage().objectName, "baziFindPage")
        }
        if (data.leave === "esc")
            keyClick(Qt.Key_Escape)
        else if (data.leave === "altLeft")
            keyClick(Qt.Key_Left, Qt.AltModifier)
        else
            mouseClick(find("pageBack", currentPage()))
        settle(1)
    }

    // 甲子 甲子 甲子 甲子 has a month stem no 甲 year gives: refused before any search, the
    // spans gone; two steps down the month's stem (丙) makes it possible again.
    function test_2_refusedAtOnceThenFound() {
        const page = openFind()
        allFirst()
        compare(page.query, [0, 0, 0, 0, 0, 0, 0, 0])
        compare(statusText(), "该组合不存在：甲年没有甲子月（甲年子月为丙子）")
        compare(rows().count, 0)

        pickJiaZiBingZi(page)
        compare(statusText(), "共 " + rows().count + " 个时段（0001–2200 年，离今天最近的在前）")
        // Every span is two hours at most, each of the one 子 hour.
        for (const span of page.spans) {
            verify(span.text.indexOf(" 23:") === 10 || span.text.indexOf(" 00:") === 10, span.text)
            verify(span.lunar.length > 0, span.text)
        }

        // An hour stem the day stem cannot have is refused as well.
        while (!find("stemWheel3", page).activeFocus)
            keyClick(Qt.Key_Tab)
        press(Qt.Key_Down, 2)
        compare(statusText(), "该组合不存在：甲日没有丙子时（甲日子时为甲子）")
        compare(rows().count, 0)
    }

    // With the hour left open each span is a whole pillar day (from 23:00, unless a jie
    // cuts it); the hour's wheels are then out of the Tab order.
    function test_3_openHour() {
        const page = openFind()
        allFirst()
        pickJiaZiBingZi(page)
        const withHour = rows().count
        while (!find("hourOpenBox", page).activeFocus)
            keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Space)
        compare(page.hourOpen, true)
        compare(page.query, [0, 0, 2, 0, 0, 0, -1, -1])
        tryVerify(() => !page.searching && rows().count >= withHour, 5000)
        for (const span of page.spans)
            verify(/ 22:59(:\d\d)?$/.test(span.text) || / 至 .*\d\d:\d\d:\d\d$/.test(span.text), span.text)
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        verify(find("branchWheel2", page).activeFocus, "the open hour's wheels are skipped")
    }

    // Enter on a span opens the input form at its first second; the name typed and Enter,
    // the chart shows the pillars searched for.
    function test_4_openSpan() {
        const page = openFind()
        allFirst()
        pickJiaZiBingZi(page)
        while (!rows().activeFocus)
            keyClick(Qt.Key_Tab)
        tryVerify(() => find("spanRow0", page).focusShown, 2000, "the current span is ringed")
        keyClick(Qt.Key_Down)
        compare(rows().currentIndex, 1)
        const span = page.spans[1]
        keyClick(Qt.Key_Return)
        settle(3)
        const chartPage = currentPage()
        compare(chartPage.objectName, "baziPage")
        compare(chartPage.showingChart, false)
        compare(AppContainer.baziCreate.date.text, span.from.text)
        compare(AppContainer.baziCreate.gender, Gender.Male)
        tryVerify(() => find("nameField", chartPage) && find("nameField", chartPage).activeFocus, 2000)
        mouseClick(find("segment_女", chartPage))
        find("nameField", chartPage).forceActiveFocus()
        for (const c of "Find")
            keyClick(c)
        keyClick(Qt.Key_Return)
        tryCompare(chartPage, "showingChart", true)
        compare(AppContainer.baziCreate.siZhu, "甲子 丙子 甲子 甲子")
        compare(AppContainer.baziCreate.gender, Gender.Female)
        const stems = [0, 1, 2, 3].map(i => find("cell" + i, find("stemRow", chartPage)).text).join("")
        compare(stems, "甲丙甲甲")

        // Back on the search, the spans are still there.
        Router.pop()
        settle(2)
        compare(currentPage(), page)
        verify(rows().count > 1)
    }

    // The date a span gave is not the user's work: leaving the form untouched asks nothing
    // and lands on the search as it was, its list keeping the span chosen; a typed name or
    // another date is work, and leaving asks first.
    function test_5_backFromAnOpenedSpan_data() {
        return [{ tag: "untouched, Esc", change: "", asks: false },
                { tag: "untouched, Alt+Left", change: "", asks: false, altLeft: true },
                { tag: "name typed", change: "name", asks: true },
                { tag: "date changed", change: "date", asks: true }]
    }
    function test_5_backFromAnOpenedSpan(data) {
        const page = openFind()
        allFirst()
        pickJiaZiBingZi(page)
        const query = page.query.slice()
        while (!rows().activeFocus)
            keyClick(Qt.Key_Tab)
        press(Qt.Key_Down, 2)
        const count = rows().count
        keyClick(Qt.Key_Return)
        settle(3)
        const chartPage = currentPage()
        tryVerify(() => find("nameField", chartPage) && find("nameField", chartPage).activeFocus, 2000)
        if (data.change === "name") {
            keyClick("A")
        } else if (data.change === "date") {
            verify(AppContainer.baziCreate.setDate("2000-01-01 12:00:00"))
        }
        compare(chartPage.unsaved, data.asks)
        if (data.altLeft)
            keyClick(Qt.Key_Left, Qt.AltModifier)
        else
            keyClick(Qt.Key_Escape)
        if (data.asks) {
            const guard = chartPage.leaveGuard
            tryCompare(guard, "opened", true)
            tryVerify(() => find("cancelButton", guard.dialog.footer).activeFocus, 2000, "取消 has the keyboard")
            keyClick(Qt.Key_Return)
            tryCompare(guard.dialog, "visible", false)
            compare(currentPage(), chartPage)
            return
        }
        settle(2)
        compare(currentPage(), page)
        compare(page.query, query)
        compare(rows().count, count)
        compare(rows().currentIndex, 2)
        tryVerify(() => rows().activeFocus, 2000, "the list has the keyboard again")
    }
}
