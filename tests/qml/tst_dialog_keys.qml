import QtQuick
import QtQuick.Controls
import QtTest
import App
import "find_item.js" as Finder

// Dialogs and app bars by keyboard, on a real store: a question before something is
// destroyed opens on "取消", so Enter at once keeps everything and Tab then Enter goes
// ahead; Enter presses the focused button of the pickers, and the focus goes back to the
// control that opened them; the focus ring frames every button of the app bars.
TestCase {
    name: "DialogKeys"
    when: windowShown
    width: 1100
    height: 800

    property var app: null

    Component {
        id: appComponent
        MyApp { width: 1100; height: 800 }
    }
    Component {
        id: settingsPage
        SettingsPage {}
    }
    Component {
        id: signInPage
        SignInPage {}
    }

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
    function listPage(tab) { return app.navigation().pages.children[tab] }

    // The window's ring shows and frames the item as it is drawn (turned or not): each side
    // a few pixels out from the item's, or on the window's edge where the item meets it.
    function verifyRingAround(item) {
        const ring = find("focusRing")
        verify(ring !== null, "focus ring shows")
        const r = item.mapToItem(ring.parent, 0, 0, item.width, item.height)
        const gaps = () => [r.x - ring.x, r.y - ring.y, ring.x + ring.width - r.x - r.width,
                            ring.y + ring.height - r.y - r.height]
        tryVerify(() => gaps().every(g => g >= 0 && g <= 4), 1000,
                  "ring " + [ring.x, ring.y, ring.width, ring.height] + " around " + [r.x, r.y, r.width, r.height])
        verify(ring.x >= 0 && ring.y >= 0 && ring.x + ring.width <= ring.parent.width
               && ring.y + ring.height <= ring.parent.height, "the ring stays in the window")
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
    }
    function cleanup() {
        while (Router.stack.depth > 1)
            Router.stack.pop(null, StackView.Immediate)
        AppContainer.baziCreate.reset()
        AppContainer.qimenCreate.reset()
    }

    // A stored BaZi chart on screen.
    function openStoredBazi(name) {
        app.navigation().select(1)
        const list = AppContainer.baziList
        tryCompare(list, "status", RecordList.Data)
        const before = AppContainer.baziCount
        list.add({ name: name, siZhu: "甲子 丙寅 甲子 甲子", createdAt: ChineseCalendar.now() })
        tryCompare(AppContainer, "baziCount", before + 1)
        const view = listPage(1).listView
        tryVerify(() => view !== null && view.visible && view.count === before + 1 && view.itemAtIndex(0) !== null)
        tryVerify(() => !view.moving && view.itemAtIndex(0).name === name)
        mouseClick(view.itemAtIndex(0))
        settle(2)
        return currentPage()
    }

    // A cast, unsaved QiMen chart on screen.
    function castQimen() {
        app.navigation().select(2)
        tryCompare(listPage(2).list, "status", RecordList.Data)
        keyClick(Qt.Key_N, Qt.ControlModifier)
        settle(2)
        const page = currentPage()
        keyClick(Qt.Key_Return)
        tryCompare(page, "showingChart", true)
        tryVerify(() => page.panel !== null)
        return page
    }

    // Each question that destroys: Enter right after it opens cancels; Tab and Enter go on.
    function test_1_destroyingQuestionsOpenOnCancel_data() {
        return [{ tag: "delete a record", way: "delete" }, { tag: "discard a chart", way: "discard" }]
    }
    function test_1_destroyingQuestionsOpenOnCancel(data) {
        let page, dialog, ask, done
        if (data.way === "delete") {
            page = openStoredBazi("删除问")
            const count = AppContainer.baziCount
            ask = () => { mouseClick(find("deleteButton", page)); return page.deleteDialog }
            done = () => AppContainer.baziCount === count - 1 && Router.stack.depth === 1
        } else {
            page = castQimen()
            ask = () => { keyClick(Qt.Key_Escape); return page.leaveGuard.dialog }
            done = () => Router.stack.depth === 1
        }
        dialog = ask()
        tryCompare(dialog, "opened", true)
        const cancel = findIn(dialog, "cancelButton")
        compare(focused(), cancel)
        verifyRingAround(cancel)
        keyClick(Qt.Key_Return)
        tryCompare(dialog, "visible", false)
        compare(Router.stack.depth, 2)
        verify(!done())

        dialog = ask()
        tryCompare(dialog, "opened", true)
        keyClick(Qt.Key_Tab)
        compare(focused(), findIn(dialog, "okButton"))
        keyClick(Qt.Key_Return)
        tryVerify(done, 2000, "the dialog's action ran")
        tryCompare(Router.stack, "busy", false)
    }

    // Enter on the focused "确定" of the date-time picker takes the date, Enter on "取消"
    // leaves it; either way the focus goes back to the button that opened the picker.
    function test_2_dateTimePickerEnter() {
        app.navigation().select(1)
        keyClick(Qt.Key_N, Qt.ControlModifier)
        settle(2)
        const page = currentPage()
        const opener = find("dateButton", page)
        opener.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        const picker = page.dateTimePicker
        tryCompare(picker, "opened", true)
        picker.year = 1990
        const confirm = findIn(picker, "confirmButton")
        confirm.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        tryCompare(picker, "visible", false)
        compare(page.draft.date.year, 1990)
        tryCompare(opener, "activeFocus", true)
        verify(opener.visualFocus, "the ring shows on the opener again")

        keyClick(Qt.Key_Space)
        tryCompare(picker, "opened", true)
        picker.year = 1980
        findIn(picker, "cancelButton").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Enter, Qt.KeypadModifier)
        tryCompare(picker, "visible", false)
        compare(page.draft.date.year, 1990)
        tryCompare(opener, "activeFocus", true)
        compare(page.showingChart, false)
    }

    // The birthplace picker of the BaZi input: Enter on its focused "确定" takes the place.
    function test_2_regionPickerEnter() {
        app.navigation().select(1)
        keyClick(Qt.Key_N, Qt.ControlModifier)
        settle(2)
        const page = currentPage()
        mouseClick(find("solarSwitch", page))
        compare(page.draft.isSolar, true)
        tryVerify(() => find("regionButton", page) !== null)
        const opener = find("regionButton", page)
        opener.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        tryVerify(() => find("areaColumn") !== null, 2000, "the picker opens")
        const confirm = find("confirmButton")
        confirm.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        tryVerify(() => find("areaColumn") === null, 2000, "Enter closes the picker")
        compare(page.draft.region, "东城区")
        tryCompare(opener, "activeFocus", true)
        compare(page.showingChart, false)
    }

    // The date-range picker of the filter drawer: Enter on "确定" takes the range and the
    // focus goes back to the drawer's range button.
    function test_3_dateRangePickerEnter() {
        app.navigation().select(1)
        const page = listPage(1)
        tryVerify(() => find("filterButton", page) !== null)
        mouseClick(find("filterButton", page))
        tryVerify(() => page.filterDrawer !== null)
        const drawer = page.filterDrawer
        tryCompare(drawer, "opened", true)
        let picker = null
        for (let i = 0; i < drawer.contentData.length; ++i)
            if (drawer.contentData[i].objectName === "datePicker")
                picker = drawer.contentData[i]
        verify(picker !== null)
        const opener = find("dateRangeButton", drawer.contentItem)
        opener.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        tryCompare(picker, "opened", true)
        const day = ChineseCalendar.makeDateTime(2020, 5, 10, 0, 0)
        picker.choose(day)
        findIn(picker, "confirmButton").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        tryCompare(picker, "visible", false)
        verify(drawer.dateRange !== undefined, "range taken")
        compare(drawer.dateRange[0].text, day.text)
        compare(drawer.dateRange[1].text, day.text)
        tryCompare(opener, "activeFocus", true)
        drawer.close()
        tryCompare(drawer, "visible", false)
    }

    // The ring frames each button of the app bars, the turned back arrow included.
    function test_4_ringAroundBarButtons_data() {
        return [{ tag: "chart back", page: "chart", name: "pageBack" },
                { tag: "chart save", page: "chart", name: "saveAction" },
                { tag: "chart delete", page: "chart", name: "deleteButton" },
                { tag: "page back", page: "settings", name: "pageBack" },
                { tag: "form back", page: "signIn", name: "pageBack" }]
    }
    function test_4_ringAroundBarButtons(data) {
        let page
        if (data.page === "chart") {
            page = openStoredBazi("框")
        } else {
            Router.push(data.page === "settings" ? settingsPage : signInPage)
            settle(2)
            page = currentPage()
        }
        const button = find(data.name, page)
        verify(button !== null)
        button.forceActiveFocus(Qt.TabFocusReason)
        verifyRingAround(button)
    }
}
