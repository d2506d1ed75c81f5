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
            wait(300)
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
            wait(300)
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
