import QtQuick
import QtQuick.Controls
import QtTest
import App

// The whole BaZi road on a real store file: list → input (with validation and a lunar
// leap-month date) → chart → tags → save → card → search → filter → reopen → change the
// date → save → delete.
TestCase {
    id: road
    name: "BaziRoad"
    when: windowShown
    width: 1100
    height: 800

    property var app: null

    Component {
        id: appComponent
        MyApp { width: 1100; height: 800 }
    }

    // Waits until every section that scales in or out (Revealed: `shown` and `content`)
    // has reached its end, so that the controls below stand where they will stay.
    function waitSectionsSettled(from) {
        const unsettled = () => {
            const stack = [from]
            while (stack.length) {
                const item = stack.pop()
                if (!item)
                    continue
                if (typeof item.shown === "boolean" && item.content !== undefined
                        && item.scale !== (item.shown ? 1 : 0))
                    return true
                if (item.children)
                    for (let i = 0; i < item.children.length; ++i) stack.push(item.children[i])
                if (item.contentItem && item.contentItem !== item)
                    stack.push(item.contentItem)
            }
            return false
        }
        tryVerify(() => !unsettled(), 3000, "a section is still scaling")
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
        // Popups live in the overlay.
        if (!from) {
            const overlay = app.Overlay.overlay
            return overlay ? find(objectName, overlay) : null
        }
        return null
    }

    // Waits until the named item exists and shows (sections appear with an animation).
    function waitFind(objectName, from) {
        tryVerify(() => find(objectName, from) !== null, 2000, objectName + " never showed")
        return find(objectName, from)
    }

    // Looks inside a popup (dialog, drawer): its content, header and footer.
    function findIn(popup, objectName) {
        return find(objectName, popup.contentItem) || (popup.footer && find(objectName, popup.footer))
            || (popup.header && find(objectName, popup.header))
    }

    // Scrolls a Flickable so that the item is on screen before it is clicked.
    function reveal(flickable, item) {
        const y = item.mapToItem(flickable.contentItem, 0, 0).y
        flickable.contentY = Math.max(0, Math.min(y - flickable.height / 2,
                                                  flickable.contentHeight - flickable.height))
        wait(50)
        return item
    }

    function listPage() { return app.navigation().pages.children[1] }
    function currentPage() { return Router.stack.currentItem }

    // Types ASCII text key by key into the focused item.
    function keyClicks(text) {
        for (const c of text) {
            if (c === " ") keyClick(Qt.Key_Space)
            else if (c === ",") keyClick(Qt.Key_Comma)
            else if (c === ".") keyClick(Qt.Key_Period)
            else if (c === "-") keyClick(Qt.Key_Minus)
            else keyClick(c)
        }
    }

    function typeInto(field, text) {
        field.forceActiveFocus()
        field.selectAll()
        keyClick(Qt.Key_Backspace)
        keyClicks(text)
    }

    function initTestCase() {
        app = appComponent.createObject(null)
        verify(app)
        app.show()
        tryVerify(() => app.visible)
        app.navigation().select(1)
        tryCompare(listPage().list, "status", RecordList.Data)
    }

    function test_1_emptyList() {
        const page = listPage()
        verify(find("emptyState", page).visible)
        compare(find("searchField", page).labelText, "搜索(共 0 条记录)")
        // Tapping the placeholder opens a new chart; the system back leaves it unsaved.
        mouseClick(find("emptyState", page))
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        compare(currentPage().record, null)
        compare(currentPage().showingChart, false)
        mouseClick(find("pageBack", currentPage()))
        tryCompare(Router.stack, "depth", 1)
        tryCompare(Router.stack, "busy", false)
        compare(AppContainer.baziCount, 0)
    }

    function test_2_inputValidationAndLunarDate() {
        mouseClick(find("addButton", listPage()))
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        const page = currentPage()
        compare(page.objectName, "baziPage")
        tryVerify(() => find("baziInput", page) !== null)

        // Nothing typed: the name is required.
        mouseClick(find("startButton", page))
        compare(waitFind("nameError", page).text, "命主不能为空")
        compare(page.showingChart, false)

        typeInto(find("nameField", page), "LiMing")
        compare(page.draft.name, "LiMing")

        // True solar time with an address mode but no address picked.
        mouseClick(find("solarSwitch", page))
        compare(page.draft.isSolar, true)
        waitSectionsSettled(page)
        mouseClick(find("startButton", page))
        compare(waitFind("addressError", page).text, "请选择出生地址")
        compare(find("nameError", page), null)

        // Longitude mode: empty, out of range, filtered input, the edge value.
        mouseClick(find("segment_输入经度", page))
        waitSectionsSettled(page)
        tryVerify(() => find("longitudeField", page) !== null)
        const longitude = find("longitudeField", page)
        mouseClick(find("startButton", page))
        compare(waitFind("longitudeError", page).text, "经度不能为空")
        typeInto(longitude, "180.5")
        mouseClick(find("startButton", page))
        compare(waitFind("longitudeError", page).text, "经度必须在-180~180之间")
        typeInto(longitude, "12a3")
        compare(longitude.text, "123")
        compare(page.draft.longitude, 123)
        typeInto(longitude, "-180")
        compare(page.draft.longitude, -180)
        typeInto(longitude, "120")

        // A lunar leap-month date through the picker: 二〇二三年闰二月初十 08:30.
        mouseClick(find("dateButton", page))
        const picker = currentPage().dateTimePicker
        tryCompare(picker, "opened", true)
        mouseClick(findIn(picker, "lunarTab"))
        compare(picker.lunarMode, true)
        picker.year = 2023
        const months = ChineseCalendar.lunarMonths(2023)
        let leapIndex = -1
        for (let i = 0; i < months.length; ++i)
            if (months[i].leap) leapIndex = i
        compare(months[leapIndex].label, "闰二月")
        picker.monthIndex = leapIndex
        picker.day = 10
        picker.hour = 8
        picker.minute = 30
        mouseClick(findIn(picker, "confirmButton"))
        tryCompare(picker, "visible", false)
        compare(page.draft.isLunar, true)
        compare(page.draft.date.minuteText, "2023-03-31 08:30")
        compare(find("lunarButton", page).text, "二〇二三年闰二月初十 08:30")
    }

    function test_3_startShowsChart() {
        const page = currentPage()
        // Switch to a known moment in Gregorian mode: 2024-01-16 10:00.
        page.draft.setDateAndLunar(ChineseCalendar.makeDateTime(2024, 1, 16, 10, 0), false)
        mouseClick(find("startButton", page))
        tryCompare(page, "showingChart", true)
        compare(page.draft.siZhu, "癸卯 乙丑 己卯 己巳")
        const panel = find("baziPanel", page)
        verify(panel)
        // Longitude 120 is the reference meridian: the corrected time equals the clock.
        compare(find("birthLine", panel).text, "生日：2024-01-16 10:00 兔 真太阳时 2024-01-16 10:00")
        const cells = row => [0, 1, 2, 3].map(i => find("cell" + i, find(row, panel)).text)
        compare(cells("stemRow"), ["癸", "乙", "己", "己"])
        compare(cells("branchRow"), ["卯", "丑", "卯", "巳"])
        compare(cells("stemGodRow")[2], "男")
        verify(find("backButton", panel).visible)
    }

    function test_4_tagsAndSave() {
        const page = currentPage()
        const panel = find("baziPanel", page)
        const tags = panel.tagField
        const input = reveal(panel, find("tagInput", panel))
        input.forceActiveFocus()
        keyClicks("jia ")
        compare(tags.tags, ["jia"])
        compare(input.text, "")
        keyClicks("yi,")
        compare(tags.tags, ["jia", "yi"])
        // A leading space never splits at spaces: only a comma or Enter ends it.
        keyClicks(" bing ding")
        compare(tags.tags, ["jia", "yi"])
        keyClicks(",")
        compare(tags.tags, ["jia", "yi", "bing ding"])
        keyClicks("wu")
        keyClick(Qt.Key_Return)
        compare(tags.tags, ["jia", "yi", "bing ding", "wu"])
        // Remove "yi" by the close icon of its chip, once the chips are laid out.
        wait(50)
        let closeIcon = null
        const chips = find("tagChips", panel)
        for (let i = 0; i < chips.chipRow.children.length; ++i) {
            const chip = chips.chipRow.children[i]
            if (chip.modelData === "yi") closeIcon = find("tagChipClose", chip)
        }
        verify(closeIcon)
        mouseClick(closeIcon)
        compare(tags.tags, ["jia", "bing ding", "wu"])
        // Text not yet ended by a separator is a tag too when the chart is saved.
        keyClicks("ji")

        mouseClick(reveal(panel, find("saveButton", panel)))
        tryCompare(Router.stack, "depth", 1)
        tryCompare(Router.stack, "busy", false)
        const list = listPage().list
        tryCompare(list, "count", 1)
        tryCompare(AppContainer, "baziCount", 1)
        compare(find("searchField", listPage()).labelText, "搜索(共 1 条记录)")
        const record = list.model.data(list.model.index(0, 0), 256) // the record role
        compare(record.name, "LiMing")
        compare(record.siZhu, "癸卯 乙丑 己卯 己巳")
        compare(record.tags, ["jia", "bing ding", "wu", "ji"])
        compare(record.longitude, 120)
        tryVerify(() => find("nameText", listPage()) !== null)
        compare(find("nameText", listPage()).text, "LiMing")
        compare(find("siZhuText", listPage()).text, "癸卯 乙丑 己卯 己巳")
        compare(find("dateText", listPage()).text, "2024-01-16 10:00")
    }

    function test_5_searchAndFilter() {
        const page = listPage()
        const list = page.list
        // Pull-to-refresh: drag the list down past the threshold; the indicator shows
        // and goes away again.
        const view = page.listView
        mousePress(view, view.width / 2, 40)
        for (let y = 50; y <= 340; y += 10)
            mouseMove(view, view.width / 2, y, 10)
        mouseRelease(view, view.width / 2, 340)
        tryCompare(page, "refreshing", true, 1000)
        tryCompare(page, "refreshing", false, 2000)
        list.add({ name: "Other", gender: 0, siZhu: "甲子 丙寅 甲子 甲子", tags: ["qml-array-tag"],
                   date: ChineseCalendar.makeDateTime(1984, 3, 1, 0, 30),
                   createdAt: ChineseCalendar.makeDateTime(2025, 1, 1, 9, 0) })
        tryCompare(list, "count", 2)
        const field = find("searchField", page)
        field.field.forceActiveFocus()
        keyClicks("LiM")
        tryCompare(list, "count", 1)
        compare(list.model.data(list.model.index(0, 0), 256).name, "LiMing")
        // Tags given as a QML array are stored and searchable.
        mouseClick(find("clearButton", field))
        tryCompare(list, "count", 2)
        field.field.forceActiveFocus()
        keyClicks("array-tag")
        tryCompare(list, "count", 1)
        compare(list.model.data(list.model.index(0, 0), 256).name, "Other")
        // The pillars are searchable too.
        mouseClick(find("clearButton", field))
        tryCompare(list, "count", 2)
        // Chinese text arrives through the input method; hand it over as the field does.
        field.controller.text = "丙寅"
        field.changed("丙寅")
        tryCompare(list, "count", 1)
        compare(list.model.data(list.model.index(0, 0), 256).name, "Other")
        mouseClick(find("clearButton", field))
        tryCompare(list, "count", 2)

        // Creation date 2025-01-01 only: just "Other".
        page.openFilter()
        const drawer = page.filterDrawer
        tryCompare(drawer, "opened", true)
        drawer.createdAtRange = [ChineseCalendar.makeDateTime(2025, 1, 1, 0, 0), ChineseCalendar.makeDateTime(2025, 1, 1, 0, 0)]
        compare(find("createdAtRangeButton", drawer.contentItem).text, "2025-01-01 - 2025-01-01")
        mouseClick(find("confirmButton", drawer.contentItem))
        tryCompare(list, "count", 1)
        tryCompare(drawer, "visible", false)
        compare(list.model.data(list.model.index(0, 0), 256).name, "Other")
        compare(find("searchField", page).labelText, "搜索(共 2 条记录)")
        // 重置 then 确定 shows everything again.
        page.openFilter()
        tryCompare(drawer, "opened", true)
        verify(drawer.createdAtRange !== undefined)
        mouseClick(find("resetButton", drawer.contentItem))
        mouseClick(find("confirmButton", drawer.contentItem))
        tryCompare(list, "count", 2)
        // Let the drawer finish closing: its dimmed overlay takes clicks until then.
        tryCompare(drawer, "visible", false)
    }

    function test_6_reopenChangeDateDelete() {
        const page = listPage()
        const list = page.list
        let row = -1
        for (let i = 0; i < list.count; ++i)
            if (list.model.data(list.model.index(i, 0), 256).name === "LiMing") row = i
        verify(row >= 0)
        page.openRecord(list.model.data(list.model.index(row, 0), 256))
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        const chart = currentPage()
        compare(chart.showingChart, true)
        const panel = find("baziPanel", chart)
        verify(find("deleteButton", chart).visible)
        compare(find("backButton", panel), null)

        // Tap the birth line: pick 2000-01-01 23:30 (the next day's pillars from 23:00).
        mouseClick(find("birthLine", panel))
        const picker = currentPage().dateTimePicker
        tryCompare(picker, "opened", true)
        compare(picker.lunarMode, false)
        picker.year = 2000; picker.monthIndex = 0; picker.day = 1; picker.hour = 23; picker.minute = 30
        mouseClick(findIn(picker, "confirmButton"))
        tryCompare(picker, "visible", false)
        const cells = r => [0, 1, 2, 3].map(i => find("cell" + i, find(r, panel)).text)
        tryCompare(find("birthLine", panel), "text", "生日：2000-01-01 23:30 兔 真太阳时 2000-01-01 23:30")
        compare(cells("stemRow").slice(2), ["己", "甲"])
        compare(cells("branchRow").slice(2), ["未", "子"])

        // A double tap brings back the date the view opened with, without the picker;
        // then the new date again for the save below.
        wait(300)
        mouseDoubleClickSequence(find("birthLine", panel))
        tryCompare(find("birthLine", panel), "text", "生日：2024-01-16 10:00 兔 真太阳时 2024-01-16 10:00")
        // The single tap's action waits on a timer; once none is pending, the picker can
        // no longer open.
        tryVerify(() => !findChild(find("birthLine", panel), "singleTap").running, 3000, "a single tap is pending")
        compare(picker.visible, false)
        chart.draft.setDate(ChineseCalendar.makeDateTime(2000, 1, 1, 23, 30))

        mouseClick(reveal(panel, find("saveButton", panel)))
        tryCompare(Router.stack, "depth", 1)
        tryCompare(Router.stack, "busy", false)
        tryCompare(list, "count", 2)
        tryCompare(AppContainer, "baziCount", 2)
        let saved = null
        for (let i = 0; i < list.count; ++i) {
            const r = list.model.data(list.model.index(i, 0), 256)
            if (r.name === "LiMing") saved = r
        }
        verify(saved)
        compare(saved.siZhu, "己卯 丙子 己未 甲子")
        compare(saved.date.minuteText, "2000-01-01 23:30")

        // Delete it after the confirmation.
        page.openRecord(saved)
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        mouseClick(find("deleteButton", currentPage()))
        const dialog = currentPage().deleteDialog
        tryCompare(dialog, "opened", true)
        mouseClick(findIn(dialog, "okButton"))
        tryCompare(Router.stack, "depth", 1)
        tryCompare(Router.stack, "busy", false)
        tryCompare(list, "count", 1)
        tryCompare(AppContainer, "baziCount", 1)
    }

    // Another tab and back: the BaZi search text and the list's scroll position stay.
    function test_7_tabSwitchKeepsSearchAndScroll() {
        const page = listPage()
        const list = page.list
        const many = []
        for (let i = 0; i < 40; ++i)
            many.push({ name: "Batch" + i, siZhu: "甲子 丙寅 甲子 甲子",
                        createdAt: ChineseCalendar.makeDateTime(2025, 2, 1, 8, i) })
        list.addList(many)
        tryCompare(list, "count", 41)
        const view = page.listView
        view.contentY = 1200
        const scrolled = view.contentY
        verify(scrolled > 0)
        app.navigation().select(2)
        tryCompare(page, "visible", false)
        app.navigation().select(1)
        tryCompare(page, "visible", true)
        compare(page.listView, view)
        compare(view.contentY, scrolled)

        const field = find("searchField", page)
        field.field.forceActiveFocus()
        keyClicks("Batch1")
        tryCompare(list, "count", 11)
        app.navigation().select(3)
        app.navigation().select(1)
        compare(page.searchController.text, "Batch1")
        compare(find("searchField", page).field.text, "Batch1")
        compare(list.count, 11)
    }

    // A birth in the hour Shanghai clocks skipped (1988-04-17 02:30, summer time): picker →
    // chart → store → reload keep the clock reading and its pillars under any machine zone;
    // the summer-time note offers the correction and declining it changes nothing.
    function test_8_summerTimeBirthRoundTrip() {
        const page = listPage()
        const list = page.list
        const clear = find("clearButton", find("searchField", page))
        if (clear)
            mouseClick(clear)
        list.invalidate()
        tryCompare(list, "status", RecordList.Data)
        const before = list.count
        mouseClick(find("addButton", page))
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        const chartPage = currentPage()
        tryVerify(() => find("baziInput", chartPage) !== null)
        typeInto(find("nameField", chartPage), "Summer")
        mouseClick(find("dateButton", chartPage))
        const picker = chartPage.dateTimePicker
        tryCompare(picker, "opened", true)
        picker.year = 1988; picker.monthIndex = 3; picker.day = 17; picker.hour = 2; picker.minute = 30
        mouseClick(findIn(picker, "confirmButton"))
        tryCompare(picker, "visible", false)
        compare(chartPage.draft.date.text, "1988-04-17 02:30:00")
        verify(find("summerTimeNote", chartPage) !== null)
        mouseClick(find("startButton", chartPage))
        tryCompare(chartPage, "showingChart", true)
        const panel = find("baziPanel", chartPage)
        compare(find("birthLine", panel).text, "生日：1988-04-17 02:30 龙 ")
        const cells = r => [0, 1, 2, 3].map(i => find("cell" + i, find(r, panel)).text)
        compare(cells("stemRow"), ["戊", "丙", "壬", "辛"])
        compare(cells("branchRow"), ["辰", "辰", "寅", "丑"])
        verify(find("standardTimeButton", panel) !== null) // offered, not taken
        mouseClick(reveal(panel, find("saveButton", panel)))
        tryCompare(Router.stack, "depth", 1)
        tryCompare(Router.stack, "busy", false)
        tryCompare(list, "count", before + 1)
        // Read back from the store file, not from the draft.
        list.invalidate()
        tryCompare(list, "status", RecordList.Data)
        let saved = null
        for (let i = 0; i < list.count; ++i) {
            const r = list.model.data(list.model.index(i, 0), 256)
            if (r.name === "Summer") saved = r
        }
        verify(saved)
        compare(saved.date.text, "1988-04-17 02:30:00")
        compare(saved.siZhu, "戊辰 丙辰 壬寅 辛丑")

        // Reopened, the correction moves it to 01:30 standard time; still the 丑 hour.
        page.openRecord(saved)
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        const reopened = find("baziPanel", currentPage())
        mouseClick(find("standardTimeButton", reopened))
        compare(currentPage().draft.date.text, "1988-04-17 01:30:00")
        tryCompare(find("birthLine", reopened), "text", "生日：1988-04-17 01:30 龙 ")
        compare(find("summerTimeNote", reopened), null)
        // The changed date is unsaved work: leaving asks first.
        const guard = currentPage().leaveGuard
        mouseClick(find("pageBack", currentPage()))
        tryCompare(guard, "opened", true)
        mouseClick(find("okButton", guard.dialog.footer))
        tryCompare(Router.stack, "depth", 1)
        tryCompare(Router.stack, "busy", false)
    }
}
