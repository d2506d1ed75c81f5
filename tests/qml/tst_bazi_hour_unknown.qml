import QtQuick
import QtQuick.Controls
import QtTest
import App

// 时辰不详 on a real store: the switch on the input, three pillars and "—" on the chart, a
// look at each hour from the strip by keys that never reaches the record, the save, the
// card and the search, and a stored record's switch on its chart (the unsaved-work check).
TestCase {
    id: suite
    name: "BaziHourUnknown"
    when: windowShown
    width: 1100
    height: 800

    property var app: null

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
        return null
    }

    function reveal(flickable, item) {
        const y = item.mapToItem(flickable.contentItem, 0, 0).y
        flickable.contentY = Math.max(0, Math.min(y - flickable.height / 2,
                                                  flickable.contentHeight - flickable.height))
        return item
    }

    function listPage() { return app.navigation().pages.children[1] }
    function currentPage() { return Router.stack.currentItem }
    function panel() { return find("baziPanel", currentPage()) }
    function cells(row) { return [0, 1, 2, 3].map(i => find("cell" + i, find(row, panel())).text) }
    function stars() {
        const texts = []
        const rows = find("starRows", panel()).parent
        for (let i = 0; i < rows.children.length; ++i) {
            const row = rows.children[i]
            if (row.texts !== undefined && row.cells === 4 && row.objectName === "")
                for (const t of row.texts) texts.push(t)
        }
        return texts
    }

    function initTestCase() {
        app = appComponent.createObject(null)
        verify(app)
        app.show()
        tryVerify(() => app.visible)
        app.navigation().select(1)
        tryCompare(listPage().list, "status", RecordList.Data)
    }

    function test_1_switchAndCast() {
        mouseClick(find("addButton", listPage()))
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        const page = currentPage()
        tryVerify(() => find("baziInput", page) !== null)
        find("nameField", page).forceActiveFocus()
        keyClick("W"); keyClick("u")
        // 2024-03-05: 惊蛰 at 10:22, so the month pillar hangs on the hour.
        page.draft.setDate(ChineseCalendar.makeDateTime(2024, 3, 5, 14, 40))
        compare(find("dateButton", page).text, "2024-03-05 14:40")
        compare(find("hourUnknownHint", page), null)

        mouseClick(find("hourUnknownSwitch", page))
        compare(page.draft.hourUnknown, true)
        compare(page.draft.date.text, "2024-03-05 00:00:00")
        compare(find("dateButton", page).text, "2024-03-05")
        verify(find("hourUnknownHint", page) !== null)
        compare(find("solarSwitch", page).enabled, false)

        mouseClick(find("startButton", page))
        tryCompare(page, "showingChart", true)
        compare(page.draft.siZhu, "甲辰 丁卯 戊辰 时辰不详")
        tryVerify(() => panel() !== null)
        compare(find("birthLine", panel()).text, "生日：2024-03-05 时辰不详 龙 ")
        compare(cells("stemRow"), ["甲", "丁", "戊", "—"])
        compare(cells("branchRow"), ["辰", "卯", "辰", "—"])
        compare(cells("stemGodRow")[3], "—")
        compare(cells("branchGodRow")[3], "—")
        compare(cells("nayinRow")[3], "—")
        compare(cells("hiddenRow")[3], "—")
        compare(cells("hiddenGodRow")[3], "—")
        compare(cells("palaceRow")[0], "命宫:—")
        compare(cells("palaceRow")[1], "胎元:戊午")
        verify(stars().indexOf("天罗-—") >= 0, stars().join(" "))
        compare(find("dayJieNote", panel()).text, "出生当天 10:22 交惊蛰，之前为丙寅月、之后为丁卯月，时辰不详按中午取丁卯月")
        compare(find("lookNote", panel()), null)
        compare(find("boundaryNote", panel()), null)
    }

    // Left/Right walk the chips, Enter or Space picks; the same chip again, or 不详, goes back.
    function test_2_lookAtHoursByKeys() {
        const page = currentPage()
        const none = find("hourChipNone", panel())
        verify(none.activeFocusOnTab)
        reveal(panel(), none)
        none.forceActiveFocus(Qt.TabFocusReason)
        for (let i = 0; i < 6; ++i)
            keyClick(Qt.Key_Right)
        verify(find("hourChip5", panel()).activeFocus)
        keyClick(Qt.Key_Return)
        compare(page.draft.lookHour, 5)
        // 10:00 is still before 惊蛰 (10:22): the look has the month before it.
        compare(cells("stemRow"), ["甲", "丙", "戊", "丁"])
        compare(cells("branchRow")[3], "巳")
        verify(cells("palaceRow")[0] !== "命宫:—")
        compare(find("lookNote", panel()).text.indexOf("假设为丁巳时（09:00–11:00）"), 0)
        // What leaves the app is the chart on screen, marked as a look.
        const lookText = ChartText.text(page.draft)
        verify(lookText.indexOf("假设为丁巳时（09:00–11:00，记录时辰不详）") >= 0, lookText)
        verify(lookText.indexOf("生日：2024-03-05 时辰不详") >= 0)
        const lookPage = ChartExporter.pagePreview(page.draft.draft).toString().replace("file://", "")
        keyClick(Qt.Key_Left); keyClick(Qt.Key_Left); keyClick(Qt.Key_Left); keyClick(Qt.Key_Left); keyClick(Qt.Key_Left)
        verify(find("hourChip0", panel()).activeFocus)
        keyClick(Qt.Key_Space)
        compare(page.draft.lookHour, 0)
        compare(cells("stemRow"), ["甲", "丙", "戊", "壬"])
        keyClick(Qt.Key_Return) // the same chip again
        compare(page.draft.lookHour, -1)
        compare(cells("stemRow")[3], "—")
        verify(ChartText.text(page.draft).indexOf("假设为") < 0)
        const recordPage = ChartExporter.pagePreview(page.draft.draft).toString().replace("file://", "")
        verify(files.hash(recordPage) !== files.hash(lookPage))
        keyClick(Qt.Key_Right); keyClick(Qt.Key_Return)
        compare(page.draft.lookHour, 1)
        keyClick(Qt.Key_Left); keyClick(Qt.Key_Left)
        verify(none.activeFocus)
        keyClick(Qt.Key_Return)
        compare(page.draft.lookHour, -1)
        // The record-to-be never moved.
        compare(page.draft.hourUnknown, true)
        compare(page.draft.date.text, "2024-03-05 00:00:00")
        compare(page.draft.siZhu, "甲辰 丁卯 戊辰 时辰不详")
    }

    function test_3_saveWhileLooking() {
        const page = currentPage()
        page.draft.lookHour = 3
        compare(cells("branchRow")[3], "卯")
        mouseClick(reveal(panel(), find("saveButton", panel())))
        tryCompare(Router.stack, "depth", 1)
        tryCompare(Router.stack, "busy", false)
        const list = listPage().list
        tryCompare(list, "count", 1)
        const record = list.model.data(list.model.index(0, 0), 256)
        compare(record.hourUnknown, true)
        compare(record.siZhu, "甲辰 丁卯 戊辰 时辰不详")
        compare(record.date.text, "2024-03-05 00:00:00")
        tryVerify(() => find("siZhuText", listPage()) !== null)
        compare(find("siZhuText", listPage()).text, "甲辰 丁卯 戊辰 时辰不详")
        compare(find("dateText", listPage()).text, "2024-03-05") // the stored 00:00 is no clock time

        // One with its hour, and the search for the word finds only the other.
        list.add({ name: "Known", gender: 1, siZhu: "甲辰 丙寅 戊辰 丙辰",
                   date: ChineseCalendar.makeDateTime(2024, 3, 5, 8, 30),
                   createdAt: ChineseCalendar.makeDateTime(2025, 1, 1, 9, 0) })
        tryCompare(list, "count", 2)
        const field = find("searchField", listPage())
        field.field.forceActiveFocus()
        field.controller.text = "时辰不详"
        field.changed("时辰不详")
        tryCompare(list, "count", 1)
        compare(list.model.data(list.model.index(0, 0), 256).name, "Wu")
        mouseClick(find("clearButton", field))
        tryCompare(list, "count", 2)
    }

    // A stored record: a look is no change; the chart's own switch is, and its hour can
    // then be entered and saved.
    function test_4_storedRecordSwitch() {
        const page = listPage()
        const list = page.list
        let stored = null
        for (let i = 0; i < list.count; ++i) {
            const r = list.model.data(list.model.index(i, 0), 256)
            if (r.name === "Wu") stored = r
        }
        verify(stored)
        page.openRecord(stored)
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        const chart = currentPage()
        compare(chart.draft.lookHour, -1)
        compare(cells("stemRow")[3], "—")
        compare(chart.unsaved, false)
        chart.draft.lookHour = 7
        compare(cells("branchRow")[3], "未")
        compare(chart.unsaved, false)

        const toggle = find("chartHourUnknownSwitch", panel())
        mouseClick(reveal(panel(), toggle))
        compare(chart.draft.hourUnknown, false)
        compare(chart.unsaved, true)
        compare(chart.draft.lookHour, -1)
        compare(cells("stemRow")[3], "壬") // 00:00 until a time is entered
        compare(find("hourChip0", panel()), null)
        mouseClick(toggle)
        compare(chart.draft.hourUnknown, true)
        compare(chart.unsaved, false)

        mouseClick(toggle)
        chart.draft.setDate(ChineseCalendar.makeDateTime(2024, 3, 5, 14, 40))
        mouseClick(reveal(panel(), find("saveButton", panel())))
        tryCompare(Router.stack, "depth", 1)
        tryCompare(Router.stack, "busy", false)
        let saved = null
        tryVerify(() => {
            for (let i = 0; i < list.count; ++i) {
                const r = list.model.data(list.model.index(i, 0), 256)
                if (r.name === "Wu") saved = r
            }
            return saved !== null && saved.hourUnknown === false
        })
        compare(saved.siZhu, "甲辰 丁卯 戊辰 己未")
        compare(saved.date.text, "2024-03-05 14:40:00")
        compare(AppContainer.baziCount, 2)
    }

    // Off again in the same entry: the clock time typed before comes back.
    function test_5_switchOffGivesTheTimeBack() {
        const d = AppContainer.baziCreate
        d.reset()
        d.setDate(ChineseCalendar.makeDateTime(1990, 5, 20, 8, 30))
        d.setHourUnknown(true)
        compare(d.date.text, "1990-05-20 00:00:00")
        d.setDate(ChineseCalendar.makeDateTime(1990, 5, 21, 9, 15))
        compare(d.date.text, "1990-05-21 00:00:00") // a new date keeps no clock time
        d.setHourUnknown(false)
        compare(d.date.text, "1990-05-21 00:00:00") // another day: nothing to give back
        d.setDate(ChineseCalendar.makeDateTime(1990, 5, 20, 8, 30))
        d.setHourUnknown(true)
        d.setHourUnknown(false)
        compare(d.date.text, "1990-05-20 08:30:00")
        d.reset()
    }

    // Without the hour the picker offers the day alone: no hour or minute columns, no clock
    // time in its preview, the lunar choice kept; a day picked keeps the hour unknown.
    function test_6_pickerOffersTheDayAlone_data() {
        return [{ tag: "hour known", unknown: false, picked: "1990-05-21 08:30:00" },
                { tag: "hour unknown", unknown: true, picked: "1990-05-21 00:00:00" }]
    }
    function test_6_pickerOffersTheDayAlone(data) {
        while (Router.stack.depth > 1)
            Router.stack.pop(null, StackView.Immediate)
        mouseClick(find("addButton", listPage()))
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        const page = currentPage()
        tryVerify(() => find("baziInput", page) !== null)
        page.draft.setDate(ChineseCalendar.makeDateTime(1990, 5, 20, 8, 30))
        const button = find("dateButton", page)
        const picker = page.dateTimePicker
        // Opened once with the hour known and left: the same picker then serves the switch.
        button.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        tryCompare(picker, "opened", true)
        keyClick(Qt.Key_Escape)
        tryCompare(picker, "visible", false)
        page.draft.setHourUnknown(data.unknown)
        button.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        tryCompare(picker, "opened", true)
        const inPicker = name => find(name, picker.contentItem)
        compare(inPicker("hourColumn") !== null, !data.unknown)
        compare(inPicker("minuteColumn") !== null, !data.unknown)
        verify(inPicker("dayColumn") !== null)
        verify(inPicker("modeBar") !== null, "公历/农历 is offered")
        compare(picker.title, data.unknown ? "选择日期" : "选择日期时间")
        compare(inPicker("preview").text.indexOf(":") >= 0, !data.unknown, inPicker("preview").text)
        // The columns shown share the whole row, with no room left where the clock was.
        const last = inPicker(data.unknown ? "dayColumn" : "minuteColumn")
        const row = last.parent
        tryVerify(() => Math.abs(last.x + last.width - row.width) <= 1, 2000,
                  "the last column ends at " + (last.x + last.width) + " of " + row.width)

        mouseClick(find("lunarTab", picker.contentItem))
        tryCompare(picker, "lunarMode", true)
        compare(inPicker("preview").text.indexOf(":") >= 0, !data.unknown, inPicker("preview").text)
        picker.day = picker.day + 1
        mouseClick(find("confirmButton", picker.footer))
        tryCompare(picker, "opened", false)
        compare(page.draft.date.text, data.picked)
        compare(page.draft.hourUnknown, data.unknown)
        compare(page.draft.isLunar, true)
        compare(button.text, data.unknown ? "1990-05-21" : "1990-05-21 08:30")
        Router.stack.pop(null, StackView.Immediate)
    }

    // On the chart the birth line is reached by the keyboard too: Space opens the picker,
    // for the day alone while the hour is unknown, and closing it puts the focus back.
    function test_7_chartBirthLineByKeys() {
        while (Router.stack.depth > 1)
            Router.stack.pop(null, StackView.Immediate)
        mouseClick(find("addButton", listPage()))
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        const page = currentPage()
        tryVerify(() => find("baziInput", page) !== null)
        find("nameField", page).forceActiveFocus()
        keyClick("K")
        page.draft.setDate(ChineseCalendar.makeDateTime(1990, 5, 20, 8, 30))
        page.draft.setHourUnknown(true)
        mouseClick(find("startButton", page))
        tryCompare(page, "showingChart", true)
        tryVerify(() => panel() !== null && find("chartHourUnknownSwitch", panel()) !== null)
        find("chartHourUnknownSwitch", panel()).forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        const line = find("birthLine", panel())
        compare(app.activeFocusItem, line)
        compare(line.visualFocus, true)
        keyClick(Qt.Key_Space)
        const picker = page.dateTimePicker
        tryCompare(picker, "opened", true)
        compare(find("hourColumn", picker.contentItem), null)
        keyClick(Qt.Key_Escape)
        tryCompare(picker, "visible", false)
        tryCompare(app, "activeFocusItem", line)
        compare(Router.stack.depth, 2)
        page.draft.reset()
        Router.stack.pop(null, StackView.Immediate)
    }
}
