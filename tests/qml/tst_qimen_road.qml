import QtQuick
import QtQuick.Controls
import QtTest
import App

// The whole QiMen road on a real store file: list → input (pickers, the die) → chart →
// readings → save → card → reopen (same id) → delete.
TestCase {
    id: road
    name: "QimenRoad"
    when: windowShown
    width: 1100
    height: 900

    property var app: null

    Component {
        id: appComponent
        MyApp { width: 1100; height: 900 }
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

    function findAll(objectName, from) {
        const out = []
        const stack = [from]
        while (stack.length) {
            const item = stack.pop()
            if (!item)
                continue
            if (item.objectName === objectName && item.visible !== false)
                out.push(item)
            if (item.children)
                for (let i = 0; i < item.children.length; ++i) stack.push(item.children[i])
        }
        return out
    }

    function findIn(popup, objectName) {
        return find(objectName, popup.contentItem) || (popup.footer && find(objectName, popup.footer))
    }

    function reveal(flickable, item) {
        const y = item.mapToItem(flickable.contentItem, 0, 0).y
        flickable.contentY = Math.max(0, Math.min(y - flickable.height / 2,
                                                  flickable.contentHeight - flickable.height))
        wait(50)
        return item
    }

    function listPage() { return app.navigation().pages.children[2] }
    function currentPage() { return Router.stack.currentItem }
    function panel() { return find("qimenPanel", currentPage()) }
    function cell(palace) { return find("palace" + palace, panel()) }
    function cellText(palace, name) { return find(name, cell(palace)).text }
    function heavenChars(palace) { return findAll("heavenChar", cell(palace)).map(c => c.text).reverse() }
    function reading(key) { return AppContainer.qimenCreate.meaningLines(key[0], key[1]).split("：")[1] }

    function keyClicks(text) {
        for (const c of text) {
            if (c === " ") keyClick(Qt.Key_Space)
            else keyClick(c)
        }
    }

    // Picks through the page's picker, which the tap opened.
    function pick(fields) {
        tryVerify(() => currentPage().picker !== null && currentPage().picker.opened)
        const picker = currentPage().picker
        for (const key in fields)
            picker[key] = fields[key]
        mouseClick(findIn(picker, "confirmButton"))
        tryCompare(picker, "visible", false)
    }

    function format(dateTime) { return dateTime === undefined ? "" : ChineseCalendar.formatMinute(dateTime) }

    function initTestCase() {
        app = appComponent.createObject(null)
        verify(app)
        app.show()
        tryVerify(() => app.visible)
        app.navigation().select(2)
        tryCompare(listPage().list, "status", RecordList.Data)
    }

    function test_1_emptyList() {
        const page = listPage()
        tryVerify(() => find("emptyState", page) !== null)
        compare(find("emptyState", page).title, "暂无奇门数据")
        compare(find("searchField", page).labelText, "搜索(共 0 条记录)")
        compare(find("searchField", page).hintText, "输入卦题、标签，支持模糊匹配")
    }

    function test_2_inputPickersAndDie() {
        mouseClick(find("addButton", listPage()))
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        const page = currentPage()
        compare(page.objectName, "qimenPage")
        compare(page.showingChart, false)
        compare(page.draft.date, undefined)
        tryVerify(() => find("qimenInput", page) !== null)

        // The day keeps the clock time, the clock time keeps the day.
        page.draft.setDate(ChineseCalendar.makeDateTime(2023, 5, 6, 12, 0))
        mouseClick(find("dateButton", page))
        compare(page.picker.parts, "date")
        pick({ year: 2024, monthIndex: 0, day: 1 })
        compare(format(page.draft.date), "2024-01-01 12:00")
        mouseClick(find("timeButton", page))
        compare(page.picker.parts, "time")
        pick({ hour: 12, minute: 5 })
        compare(format(page.draft.date), "2024-01-01 12:05")
        compare(find("dateButton", page).text, "2024-01-01")
        compare(find("timeButton", page).text, "12:05")
        // Cancelling changes nothing.
        mouseClick(find("timeButton", page))
        tryCompare(page.picker, "opened", true)
        page.picker.hour = 3
        page.picker.close()
        tryCompare(page.picker, "visible", false)
        compare(format(page.draft.date), "2024-01-01 12:05")
        // An impossible day, or a JS Date (an instant, read in the machine's zone), is refused
        // with a message and the moments stay as they were.
        verify(!page.draft.setDate(ChineseCalendar.makeDateTime(2023, 2, 30, 8, 0)))
        tryCompare(Messages, "current", "日期无效，请选择 0001-01-01 至 2200-12-31 之间存在的日期")
        verify(!page.draft.setRandomDate(new Date(2024, 0, 1, 12, 0)))
        compare(format(page.draft.date), "2024-01-01 12:05")
        compare(page.draft.randomDate, undefined)

        // The die sets a random moment 200 ms after the tap.
        mouseClick(find("dice", page))
        compare(page.draft.randomDate, undefined)
        tryVerify(() => page.draft.randomDate !== undefined, 1000)
        compare(find("randomText", page).text, format(page.draft.randomDate))

        // A known random moment for the chart checks: after 夏至 2024, 阴遁3局.
        page.draft.setRandomDate(ChineseCalendar.makeDateTime(2024, 6, 21, 10, 0))
        mouseClick(find("startButton", page))
        tryCompare(page, "showingChart", true)
        verify(panel())
    }

    function test_3_chartFollowsBothMoments() {
        // Layers from the random moment; pillars, voids, horse, marks from 2024-01-01 12:05.
        compare(find("pillarsText", panel()).text, "癸卯 甲子 甲子 庚午")
        compare(find("dutyLine", panel()).text, "值符:天蓬  值使:休门   日空:戌亥  时空:戌亥  驿马:申")
        compare(cellText(5, "dunJuText"), "阴遁3局")
        compare(cellText(5, "earthText"), "丙")
        compare(find("heavenChars", cell(5)), null)
        compare(cellText(7, "spiritText"), "值符")
        compare(cellText(7, "starText"), "天蓬")
        compare(find("starText", cell(7)).color, cell(7).redText)
        compare(heavenChars(7), ["庚"])
        compare(cellText(1, "doorText"), "休门")
        compare(find("doorText", cell(1)).color, cell(1).redText)
        compare(heavenChars(4), ["己", "丙"])
        compare(cellText(2, "earthText"), "己丙")
        compare(cellText(2, "markText"), "🐴")
        compare(cellText(6, "markText"), "〇")
        compare(cellText(9, "markText"), "")
        // The day stem of 甲子 is framed as 戊, the hour stem 庚.
        const framed = p => findAll("heavenChar", cell(p)).filter(c => c.framed).map(c => c.text)
        compare(framed(1), ["戊"])
        compare(framed(7), ["庚"])
        compare(framed(9), [])
        // The nine cells are squares of one size in three aligned rows.
        const size = cell(4).width
        for (const p of [4, 9, 2, 3, 5, 7, 8, 1, 6]) {
            compare(cell(p).width, size)
            compare(cell(p).height, size)
        }
        compare(cell(9).x - cell(4).x, size)
        compare(cell(3).y - cell(4).y, size)
        compare(cell(6).x, cell(2).x)
    }

    function test_4_readings() {
        Messages.clearAll()
        // One line: 癸 over 辛 in palace 9.
        mouseClick(findAll("heavenChar", cell(9))[0])
        compare(Messages.current, "癸+辛：" + AppContainer.qimenCreate.meaningLines("癸", "辛").split("：")[1])
        verify(Messages.current.endsWith("。\n"))
        // Two lines: 丁 over palace 2's 己丙, by tapping the earth text.
        mouseClick(find("earthText", cell(2)))
        const two = Messages.current.split("\n").filter(l => l !== "")
        compare(two.length, 2)
        verify(two[0].startsWith("丁+己："))
        verify(two[1].startsWith("丁+丙："))
        // A second tap replaced the first message instead of queueing behind it.
        compare(Messages.pending.length, 0)
        compare(Messages.currentStyle.radius, 10)
        compare(Messages.currentStyle.background, "#777777")
        tryVerify(() => find("messageClose") !== null)
        // The centre's earth stem shows nothing.
        Messages.clearAll()
        mouseClick(find("earthText", cell(5)))
        compare(Messages.current, "")

        // Four lines: a random moment of 阳遁1局 in the 甲子 hour turns no plate, so palace 2
        // carries 己壬 over 己壬. Set through the random row: the day, then the time.
        const p = panel()
        // A single tap waits out the double-tap interval, then opens the picker.
        mouseClick(reveal(p, find("randomDateText", p)))
        tryVerify(() => currentPage().picker !== null && currentPage().picker.opened)
        compare(currentPage().picker.parts, "date")
        pick({ year: 2024, monthIndex: 0, day: 1 })
        compare(format(currentPage().draft.randomDate), "2024-01-01 10:00")
        mouseClick(find("randomTimeText", p))
        tryVerify(() => currentPage().picker !== null && currentPage().picker.opened)
        compare(currentPage().picker.parts, "time")
        pick({ hour: 0, minute: 30 })
        compare(format(currentPage().draft.randomDate), "2024-01-01 00:30")
        compare(cellText(5, "dunJuText"), "阳遁1局")
        compare(find("pillarsText", p).text, "癸卯 甲子 甲子 庚午")
        compare(heavenChars(2), ["己", "壬"])
        // With 天蓬 on duty the combined star stays one plain text.
        compare(cellText(2, "starText"), "芮禽")
        mouseClick(findAll("heavenChar", cell(2))[1])
        const four = Messages.current.split("\n").filter(l => l !== "")
        compare(four.map(l => l.slice(0, 4)), ["己+己：", "己+壬：", "壬+己：", "壬+壬："])
        // The close button ends it at once.
        tryVerify(() => find("messageClose") !== null)
        mouseClick(find("messageClose"))
        compare(Messages.current, "")
        // The bubble fades out over the bottom of the panel; it takes clicks until gone.
        tryVerify(() => find("messageBubble") === null, 3000, "the message bubble stays")

        // A double tap on the random moment restores the one the view opened with.
        mouseDoubleClickSequence(find("randomDateText", p))
        compare(format(currentPage().draft.randomDate), "2024-06-21 10:00")
        compare(cellText(5, "dunJuText"), "阴遁3局")
        // And on the date, the date it opened with.
        currentPage().draft.setDate(ChineseCalendar.makeDateTime(2024, 1, 2, 9, 0))
        compare(find("pillarsText", p).text, "癸卯 甲子 乙丑 辛巳")
        mouseDoubleClickSequence(find("timeText", p))
        compare(format(currentPage().draft.date), "2024-01-01 12:05")
        // The single tap's action waits on a timer; once none is pending, the picker can
        // no longer open.
        tryVerify(() => !findChild(find("timeText", p), "singleTap").running, 3000, "a single tap is pending")
        compare(currentPage().picker.visible, false) // visible from open(), before its transition
        compare(currentPage().picker.opened, false)
    }

    function test_5_saveNeedsQuestion() {
        const p = panel()
        mouseClick(reveal(p, find("saveButton", p)))
        compare(find("questionError", p).text, "卦题不能为空")
        compare(Router.stack.depth, 2)
        const question = reveal(p, find("questionField", p))
        question.forceActiveFocus()
        keyClicks("Trip")
        compare(currentPage().draft.question, "Trip")
        compare(find("questionError", p), null)
        const tagInput = reveal(p, find("tagInput", p))
        tagInput.forceActiveFocus()
        keyClicks("work ")
        compare(p.tagField.tags, ["work"])
        mouseClick(reveal(p, find("saveButton", p)))
        tryCompare(Router.stack, "depth", 1)
        tryCompare(Router.stack, "busy", false)
        tryCompare(AppContainer, "qimenCount", 1)
        const list = listPage().list
        tryCompare(list, "count", 1)
        const record = list.model.data(list.model.index(0, 0), 256)
        compare(record.question, "Trip")
        compare(record.tags, ["work"])
        compare(format(record.date), "2024-01-01 12:05")
        compare(format(record.randomDate), "2024-06-21 10:00")
        tryVerify(() => find("pillarsText", listPage()) !== null)
        compare(find("pillarsText", listPage()).text, "癸卯 甲子 甲子 庚午")
        compare(find("questionText", listPage()).text, "Trip")
        compare(find("dateText", listPage()).text, "2024-06-21 10:00")
        compare(find("searchField", listPage()).labelText, "搜索(共 1 条记录)")
        // The holder is back at its initial state.
        compare(AppContainer.qimenCreate.date, undefined)
    }

    function test_6_reopenSaveDelete() {
        const list = listPage().list
        const stored = list.model.data(list.model.index(0, 0), 256)
        mouseClick(find("pillarsText", listPage()))
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        const page = currentPage()
        compare(page.record.id, stored.id)
        compare(page.showingChart, true)
        const p = panel()
        verify(p)
        compare(find("backButton", p), null)
        compare(find("questionField", p).text, "Trip")
        const question = reveal(p, find("questionField", p))
        question.forceActiveFocus()
        keyClicks("s")
        mouseClick(reveal(p, find("saveButton", p)))
        tryCompare(Router.stack, "depth", 1)
        tryCompare(Router.stack, "busy", false)
        tryVerify(() => list.model.data(list.model.index(0, 0), 256).question === "Trips")
        compare(list.count, 1)
        compare(list.model.data(list.model.index(0, 0), 256).id, stored.id)
        compare(AppContainer.qimenCount, 1)

        mouseClick(find("pillarsText", listPage()))
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        mouseClick(find("deleteButton", currentPage()))
        const dialog = currentPage().deleteDialog
        tryCompare(dialog, "opened", true)
        mouseClick(findIn(dialog, "okButton"))
        tryCompare(Router.stack, "depth", 1)
        tryCompare(AppContainer, "qimenCount", 0)
        tryCompare(list, "count", 0)
    }
}
