import QtQuick
import QtQuick.Controls
import QtTest
import App
import "find_item.js" as Finder

// Errors that must neither stay nor hide, on a real store: a field's error goes as soon as
// the entry is right; a save refused from far down a chart brings the field into sight,
// focused; a palace's reading goes with the QiMen chart.
TestCase {
    name: "FormErrors"
    when: windowShown
    width: 1100
    height: 700

    property var app: null

    Component {
        id: appComponent
        MyApp { width: 1100; height: 700 }
    }

    readonly property var kinds: ({
        liuyao: { tab: 0, page: "liuyaoPage", panel: "liuyaoPanel" },
        bazi: { tab: 1, page: "baziPage" },
        qimen: { tab: 2, page: "qimenPage", panel: "qimenPanel" }
    })

    function find(objectName, from) { return Finder.find(app.contentItem, app.Overlay.overlay, objectName, from) }
    function findIn(popup, objectName) {
        return find(objectName, popup.contentItem) || (popup.footer && find(objectName, popup.footer))
    }
    function focused() { return app.activeFocusItem }
    function currentPage() { return Router.stack.currentItem }
    function settle(depth) {
        tryCompare(Router.stack, "depth", depth)
        tryCompare(Router.stack, "busy", false)
    }
    function typeText(text) {
        for (const c of text)
            keyClick(c)
    }
    // The item lies wholly inside the flickable's view.
    function inSight(flickable, item) {
        const top = item.mapToItem(flickable.contentItem, 0, 0).y
        return top >= flickable.contentY - 0.5 && top + item.height <= flickable.contentY + flickable.height + 0.5
    }

    function initTestCase() {
        app = appComponent.createObject(null)
        app.show()
    }
    function init() {
        app.leaving = false
        if (!app.visible)
            app.show()
        app.requestActivate()
        tryVerify(() => app.active)
        Messages.clearAll()
    }
    function cleanup() {
        while (Router.stack.depth > 1)
            Router.stack.pop(null, StackView.Immediate)
        AppContainer.baziCreate.reset()
        AppContainer.qimenCreate.reset()
    }

    function openNew(kind) {
        app.navigation().select(kinds[kind].tab)
        tryCompare(app.navigation().pages.children[kinds[kind].tab].list, "status", RecordList.Data)
        keyClick(Qt.Key_N, Qt.ControlModifier)
        settle(2)
        compare(currentPage().objectName, kinds[kind].page)
        return currentPage()
    }

    // The name's error goes with the first letter typed; the longitude's once the number is
    // within range, not before.
    function test_1_baziErrorsClearWhenRight() {
        const page = openNew("bazi")
        const input = find("baziInput", page)
        tryVerify(() => find("nameField", input) && find("nameField", input).activeFocus)
        keyClick(Qt.Key_Return)
        compare(findChild(input, "nameError").text, "命主不能为空")
        typeText("A")
        compare(findChild(input, "nameError").text, "")
        compare(page.showingChart, false)

        page.draft.setIsSolar(true)
        input.addressMode = false
        tryVerify(() => find("longitudeField", input) !== null)
        const longitude = find("longitudeField", input)
        longitude.forceActiveFocus()
        longitude.selectAll()
        typeText("1810")
        keyClick(Qt.Key_Return)
        compare(findChild(input, "longitudeError").text, "经度必须在-180~180之间")
        keyClick(Qt.Key_Backspace)
        compare(findChild(input, "longitudeError").text, "经度必须在-180~180之间")
        keyClick(Qt.Key_Backspace)
        compare(findChild(input, "longitudeError").text, "")
        keyClick(Qt.Key_Return)
        tryCompare(page, "showingChart", true)
    }

    // The month's and the day's errors of the 干支 form go each when its own entry is right.
    function test_2_liuyaoErrorsClearWhenRight() {
        const page = openNew("liuyao")
        tryVerify(() => page.input !== null)
        const input = page.input
        mouseClick(find("segment_干支", input))
        tryVerify(() => find("dayField", input) !== null)
        keyClick(Qt.Key_Return)
        compare(input.monthError, "地支月份不能为空")
        compare(input.dayError, "干支日期不能为空")
        compare(page.showingChart, false)
        input.monthField.text = "寅"
        compare(input.monthError, "")
        compare(input.dayError, "干支日期不能为空")
        input.dayField.text = "甲"
        compare(input.dayError, "干支日期不正确")
        input.dayField.text = "甲子"
        compare(input.dayError, "")
    }

    // Ctrl+S on a chart scrolled to its end, without a question: the question field comes
    // into sight with its error, focused, so the typing goes there.
    function test_3_refusedSaveShowsTheField_data() {
        return [{ tag: "qimen", kind: "qimen" }, { tag: "liuyao", kind: "liuyao" }]
    }
    function test_3_refusedSaveShowsTheField(data) {
        app.height = 560
        app.width = 500
        const page = openNew(data.kind)
        keyClick(Qt.Key_Return)
        tryCompare(page, "showingChart", true)
        tryVerify(() => find(kinds[data.kind].panel, page) !== null)
        const panel = find(kinds[data.kind].panel, page)
        tryVerify(() => panel.contentHeight > panel.height + 60, 2000, "the chart is taller than the screen: " + panel.contentHeight + " in " + panel.height)
        panel.contentY = panel.contentHeight - panel.height
        const field = find("questionField", panel)
        verify(!inSight(panel, field))
        keyClick(Qt.Key_S, Qt.ControlModifier)
        compare(findChild(panel, "questionError").text, "卦题不能为空")
        verify(inSight(panel, field), "question field in sight")
        verify(inSight(panel, find("questionError", panel)), "its error in sight")
        compare(focused(), field)
        typeText("Q")
        compare(field.text, "Q")
        compare(findChild(panel, "questionError").text, "")
        app.height = 700
        app.width = 1100
    }

    // A palace's reading stays while the chart shows and goes once the chart is left (the
    // screen, or the chart back to the form).
    function test_4_qimenReadingGoesWithTheChart_data() {
        return [{ tag: "leave the screen", way: "leave" }, { tag: "back to the form", way: "form" }]
    }
    function test_4_qimenReadingGoesWithTheChart(data) {
        const page = openNew("qimen")
        keyClick(Qt.Key_Return)
        tryCompare(page, "showingChart", true)
        tryVerify(() => page.panel !== null && find("palace6", page.panel) !== null)
        const cell = find("palace6", page.panel)
        cell.stems.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        const reading = AppContainer.qimenCreate.meaningLines(cell.heavenStem, cell.earthStem)
        compare(Messages.current, reading)
        tryVerify(() => find("messageBubble") !== null)
        const bubble = find("messageBubble")
        tryCompare(bubble, "opacity", 1)
        if (data.way === "leave") {
            keyClick(Qt.Key_Escape)
            tryCompare(page.leaveGuard, "opened", true)
            mouseClick(findIn(page.leaveGuard.dialog, "okButton"))
            settle(1)
        } else {
            page.showingChart = false
            tryVerify(() => page.panel === null)
        }
        compare(Messages.current, "")
        tryCompare(bubble, "visible", false)
    }
}
