import QtQuick
import QtQuick.Controls
import QtTest
import App

// The shared pickers as a desktop user drives them: the date-range grid, the date-time
// wheels at both ends of their range, one entry per wheel notch, and a typed year.
Item {
    id: host
    width: 900
    height: 800

    Component {
        id: rangeComponent
        DateRangePicker {
            property var results: []
            from: ChineseCalendar.makeDateTime(1, 1, 1, 0, 0)
            to: ChineseCalendar.makeDateTime(2200, 1, 1, 0, 0)
            onPicked: (start, end) => results.push([start, end])
        }
    }

    Component {
        id: pickerComponent
        DateTimePicker {
            property var results: []
            onPicked: (dateTime, lunar) => results.push({ dateTime: dateTime, lunar: lunar })
        }
    }

    TestCase {
        name: "Pickers"
        when: windowShown

        function format(d) { return d.minuteText }
        function dayText(d) { return d.dayText }

        function init() {
            failOnWarning(/Tumbler: attached properties/)
        }

        function column(picker, name) { return findChild(picker.contentItem, name) }
        // Waits until the wheel's view has glided onto its current entry (and a changed
        // day count has settled): the state a turn ends in, whatever it chose.
        function standStill(wheel) {
            tryVerify(() => !wheel.modelChanging && wheel.currentItem !== null
                      && Math.abs(wheel.currentItem.displacement) < 0.001, 3000, "the wheel never came to rest")
        }

        // The texts the wheel's items show (its view builds them inside a list view).
        function shownTexts(wheel) {
            const texts = []
            const stack = [wheel.contentItem]
            while (stack.length) {
                const item = stack.pop()
                if (item.index !== undefined && item.text !== undefined && item.visible)
                    texts.push(item.text)
                for (let i = 0; i < item.children.length; ++i) stack.push(item.children[i])
                if (item.contentItem && item.contentItem !== item) stack.push(item.contentItem)
            }
            return texts
        }

        // The text of the entry in the middle of the wheel, where the selection shows.
        function centredText(wheel) {
            const stack = [wheel.contentItem]
            const middle = wheel.contentItem.mapToItem(null, 0, wheel.contentItem.height / 2).y
            while (stack.length) {
                const item = stack.pop()
                if (item.index !== undefined && item.text !== undefined && item.visible && item.parent) {
                    const top = item.mapToItem(null, 0, 0).y
                    if (top <= middle && middle < top + item.height)
                        return item.text
                }
                for (let i = 0; i < item.children.length; ++i) stack.push(item.children[i])
                if (item.contentItem && item.contentItem !== item) stack.push(item.contentItem)
            }
            return ""
        }

        function openPicker(dateTime, lunar) {
            const picker = createTemporaryObject(pickerComponent, host)
            picker.openAt(dateTime, lunar)
            tryCompare(picker, "opened", true)
            return picker
        }

        // Each day of the month has its own cell, and two clicks pick a range.
        function test_rangeDaysHaveTheirOwnCells() {
            const picker = createTemporaryObject(rangeComponent, host)
            picker.openWith([ChineseCalendar.makeDateTime(2024, 3, 5, 0, 0), ChineseCalendar.makeDateTime(2024, 3, 9, 0, 0)])
            tryCompare(picker, "opened", true)
            const grid = findChild(picker.contentItem, "monthGrid")
            const first = findChild(grid, "day-2024-3-1")
            const second = findChild(grid, "day-2024-3-2")
            const eighth = findChild(grid, "day-2024-3-8")
            verify(first && second && eighth)
            verify(first.width > 20, "cell width " + first.width)
            const p1 = first.mapToItem(grid, 0, 0), p2 = second.mapToItem(grid, 0, 0), p8 = eighth.mapToItem(grid, 0, 0)
            verify(p2.x > p1.x + first.width / 2, "day 2 beside day 1")
            verify(p8.y > p1.y + first.height / 2, "day 8 on the next row")

            mouseClick(findChild(grid, "day-2024-3-10"))
            mouseClick(findChild(grid, "day-2024-3-20"))
            compare(findChild(picker.contentItem, "rangeText").text, "2024-03-10 - 2024-03-20")
            mouseClick(findChild(picker.footer, "confirmButton"))
            compare(picker.results.length, 1)
            compare(dayText(picker.results[0][0]), "2024-03-10")
            compare(dayText(picker.results[0][1]), "2024-03-20")
        }

        function openRange(range, from, to) {
            const picker = createTemporaryObject(rangeComponent, host)
            if (from)
                picker.from = from
            if (to)
                picker.to = to
            picker.openWith(range)
            tryCompare(picker, "opened", true)
            return picker
        }
        function shownMonth(picker) { return findChild(picker.contentItem, "shownMonth").text }

        // Months and years by the buttons, the wheel over the days and the page keys.
        function test_rangePaging_data() {
            const button = name => picker => mouseClick(findChild(picker.contentItem, name))
            const grid = picker => findChild(picker.contentItem, "monthGrid")
            const wheel = (delta, modifiers) => picker => {
                const g = grid(picker)
                mouseWheel(g, g.width / 2, g.height / 2, 0, delta, Qt.NoButton, modifiers || Qt.NoModifier)
            }
            const key = (k, modifiers) => picker => keyClick(k, modifiers || Qt.NoModifier)
            return [
                { tag: "next month button", act: button("nextMonth"), shown: "2024年4月" },
                { tag: "previous month button", act: button("previousMonth"), shown: "2024年2月" },
                { tag: "next year button", act: button("nextYear"), shown: "2025年3月" },
                { tag: "previous year button", act: button("previousYear"), shown: "2023年3月" },
                { tag: "wheel down", act: wheel(-120), shown: "2024年4月" },
                { tag: "wheel up", act: wheel(120), shown: "2024年2月" },
                { tag: "two half notches", act: p => { wheel(-60)(p); wheel(-60)(p) }, shown: "2024年4月" },
                { tag: "three notches up", act: wheel(360), shown: "2023年12月" },
                { tag: "shift wheel down", act: wheel(-120, Qt.ShiftModifier), shown: "2025年3月" },
                { tag: "page down", act: key(Qt.Key_PageDown), shown: "2024年4月" },
                { tag: "page up", act: key(Qt.Key_PageUp), shown: "2024年2月" },
                { tag: "shift page down", act: key(Qt.Key_PageDown, Qt.ShiftModifier), shown: "2025年3月" },
                { tag: "shift page up", act: key(Qt.Key_PageUp, Qt.ShiftModifier), shown: "2023年3月" },
                { tag: "page up from the days", act: p => { grid(p).forceActiveFocus(Qt.TabFocusReason); keyClick(Qt.Key_PageUp) },
                  shown: "2024年2月" }
            ]
        }
        function test_rangePaging(data) {
            const picker = openRange([ChineseCalendar.makeDateTime(2024, 3, 5, 0, 0), ChineseCalendar.makeDateTime(2024, 3, 9, 0, 0)])
            compare(shownMonth(picker), "2024年3月")
            data.act(picker)
            compare(shownMonth(picker), data.shown)
            // Paging shows other days, it picks none.
            compare(findChild(picker.contentItem, "rangeText").text, "2024-03-05 - 2024-03-09")
        }

        // Paging stops at the months of the allowed range, and the buttons say so.
        function test_rangePagingStopsAtTheBounds() {
            const picker = openRange(null, ChineseCalendar.makeDateTime(2024, 5, 1, 0, 0),
                                     ChineseCalendar.makeDateTime(2025, 2, 10, 0, 0))
            compare(shownMonth(picker), "2025年2月")
            verify(!findChild(picker.contentItem, "nextMonth").enabled)
            verify(!findChild(picker.contentItem, "nextYear").enabled)
            keyClick(Qt.Key_PageDown)
            compare(shownMonth(picker), "2025年2月")
            keyClick(Qt.Key_PageUp, Qt.ShiftModifier)
            compare(shownMonth(picker), "2024年5月")
            verify(!findChild(picker.contentItem, "previousMonth").enabled)
            verify(!findChild(picker.contentItem, "previousYear").enabled)
            const grid = findChild(picker.contentItem, "monthGrid")
            mouseWheel(grid, grid.width / 2, grid.height / 2, 0, 120)
            compare(shownMonth(picker), "2024年5月")
            mouseClick(findChild(picker.contentItem, "nextYear"))
            compare(shownMonth(picker), "2025年2月")
        }

        // A range by keys alone: Tab reaches the days, the arrows walk them (across months),
        // Enter and Space pick, and the focused day is marked.
        function test_rangeByKeyboard() {
            const picker = openRange([ChineseCalendar.makeDateTime(2024, 3, 5, 0, 0), ChineseCalendar.makeDateTime(2024, 3, 9, 0, 0)])
            const grid = findChild(picker.contentItem, "monthGrid")
            for (let i = 0; i < 8 && !grid.activeFocus; ++i)
                keyClick(Qt.Key_Tab)
            verify(grid.activeFocus, "Tab reaches the days")
            verify(grid.visualFocus)
            compare(dayText(picker.cursor), "2024-03-05")
            verify(findChild(grid, "day-2024-3-5").atCursor)
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Return)
            compare(findChild(picker.contentItem, "rangeText").text, "2024-03-12 - —")
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Space)
            compare(findChild(picker.contentItem, "rangeText").text, "2024-03-12 - 2024-03-14")
            // Walking off the month shows the next one; a page keeps the day of the month.
            for (let i = 0; i < 3; ++i)
                keyClick(Qt.Key_Down)
            compare(dayText(picker.cursor), "2024-04-04")
            compare(shownMonth(picker), "2024年4月")
            keyClick(Qt.Key_PageUp, Qt.ShiftModifier)
            compare(dayText(picker.cursor), "2023-04-04")
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left)
            compare(dayText(picker.cursor), "2023-03-31")
            compare(shownMonth(picker), "2023年3月")
            keyClick(Qt.Key_Return)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab)
            compare(findChild(picker.footer, "confirmButton").activeFocus, true)
            keyClick(Qt.Key_Space)
            compare(picker.results.length, 1)
            compare(dayText(picker.results[0][0]), "2023-03-31")
            compare(dayText(picker.results[0][1]), "2023-03-31")
        }

        // Opened, every wheel shows the value it opens on, standing still: no glide from
        // the first entry through the years.
        function test_wheelsOpenOnTheValue_data() {
            return [{ tag: "gregorian", lunar: false, texts: ["2024年", "1月", "16日", "10时", "05分"] },
                    { tag: "lunar", lunar: true, texts: ["2023年", "腊月", "初六", "10时", "05分"] }]
        }
        function test_wheelsOpenOnTheValue(data) {
            const picker = createTemporaryObject(pickerComponent, host)
            picker.openAt(ChineseCalendar.makeDateTime(2024, 1, 16, 10, 5), data.lunar)
            tryCompare(picker, "opened", true)
            const names = ["yearColumn", "monthColumn", "dayColumn", "hourColumn", "minuteColumn"]
            for (let i = 0; i < names.length; ++i) {
                const wheel = column(picker, names[i])
                verify(!wheel.moving, names[i] + " stands still")
                compare(centredText(wheel), data.texts[i], names[i])
            }
            // Opened again on another value, from where it stood.
            picker.close()
            tryCompare(picker, "visible", false)
            picker.openAt(ChineseCalendar.makeDateTime(1900, 12, 31, 23, 59), false)
            tryCompare(picker, "opened", true)
            compare(centredText(column(picker, "yearColumn")), "1900年")
            compare(centredText(column(picker, "dayColumn")), "31日")
            verify(!column(picker, "yearColumn").moving)
        }

        // At the last moment every wheel offers nothing beyond it, so what is shown is what
        // is stored; in both modes.
        function test_topLimitShowsWhatIsStored_data() {
            return [{ tag: "gregorian", lunar: false }, { tag: "lunar", lunar: true }]
        }
        function test_topLimitShowsWhatIsStored(data) {
            const picker = openPicker(ChineseCalendar.makeDateTime(2199, 12, 31, 23, 59), data.lunar)
            const names = ["yearColumn", "monthColumn", "dayColumn", "hourColumn", "minuteColumn"]
            // Turn every wheel to its end, from the year down.
            for (const name of names) {
                const wheel = column(picker, name)
                for (let i = 0; i < 3; ++i)
                    wheel.chosen(wheel.itemCount - 1)
                wait(20)
            }
            compare(picker.year, data.lunar ? picker.lastLunar.year : 2200)
            compare(column(picker, "hourColumn").itemCount, 1)
            compare(column(picker, "minuteColumn").itemCount, 1)
            compare(format(picker.selectedDateTime()), "2200-01-01 00:00")
            const shown = column(picker, "dayColumn").textAt(picker.day - 1)
            if (!data.lunar) {
                compare(column(picker, "monthColumn").itemCount, 1)
                compare(column(picker, "dayColumn").itemCount, 1)
                compare(shown, "1日")
            }
            picker.confirm()
            compare(format(picker.results[0].dateTime), "2200-01-01 00:00")
        }

        // Reaching the first day by the wheels leaves no "0日" and no warnings.
        function test_firstDayByTheWheels() {
            const picker = openPicker(ChineseCalendar.makeDateTime(2, 2, 2, 0, 0), false)
            const years = column(picker, "yearColumn"), months = column(picker, "monthColumn")
            const days = column(picker, "dayColumn")
            mouseWheel(years, years.width / 2, years.height / 2, 0, 120)
            mouseWheel(months, months.width / 2, months.height / 2, 0, 120)
            mouseWheel(days, days.width / 2, days.height / 2, 0, 120)
            compare(format(picker.selectedDateTime()), "0001-01-01 00:00")
            standStill(days)
            const texts = shownTexts(days)
            verify(texts.length > 0)
            for (const t of texts)
                verify(/^([1-9]|[12][0-9]|3[01])日$/.test(t), "day wheel shows " + JSON.stringify(texts))
        }

        // One notch moves one entry, down and up, in every wheel.
        function test_oneEntryPerNotch_data() {
            return ["yearColumn", "monthColumn", "dayColumn", "hourColumn", "minuteColumn"].map(n => ({ tag: n, name: n }))
        }
        function test_oneEntryPerNotch(data) {
            const picker = openPicker(ChineseCalendar.makeDateTime(2000, 6, 15, 12, 30), false)
            const wheel = column(picker, data.name)
            const before = wheel.selected
            mouseWheel(wheel, wheel.width / 2, wheel.height / 2, 0, -120)
            compare(wheel.selected, before + 1)
            mouseWheel(wheel, wheel.width / 2, wheel.height / 2, 0, -120)
            compare(wheel.selected, before + 2)
            mouseWheel(wheel, wheel.width / 2, wheel.height / 2, 0, 120)
            compare(wheel.selected, before + 1)
            // Half notches of a touchpad add up.
            mouseWheel(wheel, wheel.width / 2, wheel.height / 2, 0, -60)
            compare(wheel.selected, before + 1)
            mouseWheel(wheel, wheel.width / 2, wheel.height / 2, 0, -60)
            compare(wheel.selected, before + 2)
            standStill(wheel)
            compare(wheel.currentIndex, before + 2)
        }

        function test_typedYear_data() {
            return [{ tag: "year 1", typed: "1", year: 1 }, { tag: "year 1949", typed: "1949", year: 1949 },
                    { tag: "past the end", typed: "3000", year: 2200 }, { tag: "zero", typed: "0", year: 1 }]
        }
        function test_typedYear(data) {
            const picker = openPicker(ChineseCalendar.makeDateTime(2000, 6, 15, 12, 30), false)
            const field = findChild(picker.contentItem, "yearField")
            field.forceActiveFocus()
            field.selectAll()
            keyClick(Qt.Key_Backspace)
            for (const c of data.typed)
                keyClick(c)
            keyClick(Qt.Key_Return)
            compare(picker.year, data.year)
            compare(field.text, String(data.year))
            compare(column(picker, "yearColumn").selected, data.year - 1)
        }
    }
}
