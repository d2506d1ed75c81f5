import QtQuick
import QtQuick.Controls
import QtTest
import App
import "find_item.js" as Finder

// Keyboard-only use of the tap targets that are not controls: the QiMen moments and stems,
// the LiuYao lines and the suggestion lists. Tab reaches them in reading order with the
// focus ring around them; Enter and Space do what a tap does.
TestCase {
    name: "KeyboardReach"
    when: windowShown
    width: 1100
    height: 900

    property var app: null

    Component {
        id: appComponent
        MyApp { width: 1100; height: 900 }
    }
    Component {
        id: qimenPage
        QimenPage {}
    }

    function find(objectName, from) {
        return Finder.find(app.contentItem, app.Overlay.overlay, objectName, from)
    }
    function currentPage() { return Router.stack.currentItem }
    function focused() { return app.activeFocusItem }

    // The ring shows and frames the focused item.
    function verifyRingAround(item) {
        const ring = find("focusRing")
        verify(ring !== null, "focus ring shows")
        const at = item.mapToItem(ring.parent, 0, 0)
        fuzzyCompare(ring.x, at.x - 3, 0.5)
        fuzzyCompare(ring.y, at.y - 3, 0.5)
        fuzzyCompare(ring.width, item.width + 6, 0.5)
    }

    function init() {
        app = appComponent.createObject(null)
        app.show()
        tryVerify(() => app.visible)
        Messages.clearAll()
    }
    function cleanup() {
        // Drop whatever the test left open without asking.
        while (Router.stack.depth > 1)
            Router.stack.pop(null, StackView.Immediate)
        app.destroy()
        app = null
        wait(50)
    }

    function openQimen() {
        app.navigation().select(2)
        const d = AppContainer.qimenCreate
        d.reset()
        d.setDate(ChineseCalendar.makeDateTime(2024, 1, 1, 12, 5))
        d.setRandomDate(ChineseCalendar.makeDateTime(2024, 6, 21, 10, 0))
        Router.push(qimenPage, { record: null, showingChart: true })
        tryCompare(Router.stack, "busy", false)
        tryVerify(() => currentPage().panel !== null && find("palace4", currentPage().panel) !== null)
        return currentPage().panel
    }

    function test_1_qimenMomentsAndStems() {
        const panel = openQimen()
        const cell = p => find("palace" + p, panel)
        find("questionField", panel).forceActiveFocus()

        // The random moment, then the chart moment, in reading order.
        for (const name of ["randomDateText", "randomTimeText", "dateText", "timeText"]) {
            keyClick(Qt.Key_Tab)
            compare(focused(), find(name, panel), name)
            verifyRingAround(focused())
        }
        // Enter on the time opens the time picker at once (no double-tap wait).
        keyClick(Qt.Key_Return)
        verify(currentPage().picker !== null && currentPage().picker.visible)
        compare(currentPage().picker.parts, "time")
        currentPage().picker.close()
        tryCompare(currentPage().picker, "visible", false)

        // The stems of the palaces in reading order, the centre (no reading) left out.
        find("timeText", panel).forceActiveFocus()
        for (const p of [4, 9, 2, 3, 7, 8, 1, 6]) {
            keyClick(Qt.Key_Tab)
            compare(focused(), cell(p).stems, "palace " + p)
        }
        verifyRingAround(cell(6).stems)
        // Space and Enter show the palace's readings, as a tap does.
        keyClick(Qt.Key_Space)
        compare(Messages.current, AppContainer.qimenCreate.meaningLines(cell(6).heavenStem, cell(6).earthStem))
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        keyClick(Qt.Key_Enter, Qt.KeypadModifier)
        compare(Messages.current, AppContainer.qimenCreate.meaningLines(cell(1).heavenStem, cell(1).earthStem))
        verify(Messages.current.indexOf("：") > 0)
    }

    function openLiuyao() {
        app.navigation().select(0)
        const list = app.navigation().pages.children[0]
        tryVerify(() => find("addButton", list) !== null)
        mouseClick(find("addButton", list))
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        tryVerify(() => currentPage().input !== null)
        return currentPage()
    }

    function test_2_liuyaoLinesTurnByKeys() {
        const page = openLiuyao()
        const input = page.input
        input.digitsField.forceActiveFocus()
        keyClick(Qt.Key_Tab)
        compare(focused(), find("line0", input))
        verifyRingAround(focused())
        // Space turns the line to the next kind; Enter too, and does not cast.
        keyClick(Qt.Key_Space)
        compare(input.lines[0], LiuyaoCharts.nextLine("shaoyin"))
        keyClick(Qt.Key_Return)
        compare(input.lines[0], LiuyaoCharts.nextLine(LiuyaoCharts.nextLine("shaoyin")))
        compare(input.digitsField.text, LiuyaoCharts.digitsOf(input.lines))
        compare(page.showingChart, false)
        keyClick(Qt.Key_Tab)
        compare(focused(), find("line1", input))
        // Shift+Tab back to "随机" and Space: with random casting the lines are the coins'
        // to set, and Tab passes them by.
        for (let i = 0; i < 20 && focused().objectName !== "segment_随机"; ++i)
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        keyClick(Qt.Key_Space)
        compare(input.castingMode, "random")
        find("startButton", input).forceActiveFocus()
        for (let i = 0; i < 12; ++i) {
            keyClick(Qt.Key_Tab)
            verify(!String(focused().objectName).startsWith("line"), "Tab " + i + " reached " + focused().objectName)
        }
    }

    function test_3_suggestionListTakesEnter() {
        const page = openLiuyao()
        const input = page.input
        mouseClick(find("segment_干支", input))
        tryVerify(() => find("dayField", input) !== null)
        const month = find("monthField", input)
        const day = find("dayField", input)
        month.forceActiveFocus()
        month.text = "寅"
        day.forceActiveFocus()
        day.text = "甲"
        tryVerify(() => day.popup.opened)
        const offered = day.suggestions.slice()
        verify(offered.length > 2)
        // Down twice marks the second completion; Enter picks it and casts nothing.
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Up)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        compare(day.text, offered[1])
        compare(input.dayText, offered[1])
        compare(page.showingChart, false)
        tryVerify(() => !day.popup.visible)
        // A fresh list starts unmarked: Enter takes its first completion.
        day.text = "乙"
        tryVerify(() => day.popup.opened)
        const second = day.suggestions.slice()
        keyClick(Qt.Key_Return)
        compare(day.text, second[0])
        compare(page.showingChart, false)
        tryVerify(() => !day.popup.visible)
        // With the list closed, Enter casts as before.
        keyClick(Qt.Key_Return)
        tryCompare(page, "showingChart", true)
    }

    // Esc with a completion list open closes the list and keeps the screen and the text;
    // only the next Esc goes back (here through the question about the typed input).
    function test_4_escClosesSuggestionsFirst() {
        const page = openLiuyao()
        const input = page.input
        mouseClick(find("segment_干支", input))
        tryVerify(() => find("dayField", input) !== null)
        const day = find("dayField", input)
        day.forceActiveFocus()
        day.text = "甲"
        tryVerify(() => day.popup.opened)
        const depth = Router.stack.depth
        keyClick(Qt.Key_Escape)
        tryVerify(() => !day.popup.visible)
        compare(Router.stack.depth, depth)
        compare(day.text, "甲")
        verify(day.activeFocus)
        keyClick(Qt.Key_Escape)
        tryVerify(() => Router.stack.depth < depth || (page.leaveGuard !== null && page.leaveGuard.opened))
    }
}
