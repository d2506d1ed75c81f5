import QtQuick
import QtQuick.Controls
import QtTest
import App

// The date-time picker's two modes and the input's dice.
Item {
    id: host
    width: 900
    height: 800

    Component {
        id: pickerComponent
        DateTimePicker {
            property var results: []
            onPicked: (dateTime, lunar) => results.push({ dateTime: dateTime, lunar: lunar })
        }
    }

    property var drawnDates: []
    Connections {
        target: AppContainer.baziCreate
        function onDraftChanged() {
            const d = AppContainer.baziCreate.date
            // the text: a value read from a property keeps following that property
            if (d !== undefined) host.drawnDates.push(d.text)
        }
    }

    Component {
        id: inputComponent
        BaziInput {
            anchors.fill: parent
            draft: AppContainer.baziCreate
        }
    }

    TestCase {
        name: "BaziInputParts"
        when: windowShown

        function format(d) { return d.minuteText }

        function test_modeSwitchKeepsTheMoment() {
            const picker = createTemporaryObject(pickerComponent, host)
            picker.openAt(ChineseCalendar.makeDateTime(2024, 1, 16, 10, 0), false)
            picker.switchMode(true)
            // 2024-01-16 is 二〇二三年腊月初六.
            compare(picker.year, 2023)
            compare(picker.lunarMonthList[picker.monthIndex].label, "腊月")
            compare(picker.day, 6)
            compare(format(picker.selectedDateTime()), "2024-01-16 10:00")
            picker.switchMode(false)
            compare([picker.year, picker.monthIndex + 1, picker.day], [2024, 1, 16])
        }

        function test_opensOnLeapMonth() {
            const picker = createTemporaryObject(pickerComponent, host)
            picker.openAt(ChineseCalendar.makeDateTime(2023, 4, 1, 8, 30), true)
            compare(picker.lunarMonthList[picker.monthIndex].label, "闰二月")
            compare(picker.day, 11)
            compare(format(picker.selectedDateTime()), "2023-04-01 08:30")
        }

        // Turning the year wheel to a year with another number of months keeps the month.
        function test_lunarYearChangeKeepsMonth() {
            const picker = createTemporaryObject(pickerComponent, host)
            picker.openAt(ChineseCalendar.makeDateTime(2024, 6, 1, 12, 0), true)
            tryCompare(picker, "opened", true)
            compare(picker.lunarMonthList.length, 12)
            const before = picker.lunarMonthList[picker.monthIndex].label
            compare(before, "四月")
            const years = findChild(picker.contentItem, "yearColumn")
            years.currentIndex = 2023 - 1 // 2023 has 闰二月: thirteen months
            compare(picker.year, 2023)
            wait(50)
            compare(picker.lunarMonthList.length, 13)
            compare(picker.lunarMonthList[picker.monthIndex].label, "四月")
            // From 闰二月 to a year without it: the plain 二月.
            picker.monthIndex = 2
            compare(picker.lunarMonthList[picker.monthIndex].label, "闰二月")
            years.currentIndex = 2024 - 1
            wait(50)
            compare(picker.lunarMonthList[picker.monthIndex].label, "二月")
        }

        function test_lunarMonthsAndDays_data() {
            return [
                { tag: "2023 has 闰二月", year: 2023, months: 13, leap: "闰二月" },
                { tag: "2024 has none", year: 2024, months: 12, leap: "" },
                { tag: "2033 has 闰十一月", year: 2033, months: 13, leap: "闰冬月" }
            ]
        }

        function test_lunarMonthsAndDays(data) {
            const months = ChineseCalendar.lunarMonths(data.year)
            compare(months.length, data.months)
            const leaps = months.filter(m => m.leap).map(m => m.label)
            compare(leaps.join(""), data.leap)
            for (const m of months)
                verify(m.days === 29 || m.days === 30, m.label)
        }

        function test_gregorianDaysFollowTheMonth_data() {
            return [
                { tag: "Feb common", year: 2023, month: 1, days: 28 },
                { tag: "Feb leap", year: 2024, month: 1, days: 29 },
                { tag: "Feb 1900", year: 1900, month: 1, days: 28 },
                // Julian 1500 was a leap year; a moment holds its 29 February.
                { tag: "Feb 1500", year: 1500, month: 1, days: 29 },
                { tag: "Feb 1204", year: 1204, month: 1, days: 29 },
                { tag: "April", year: 2023, month: 3, days: 30 }
            ]
        }

        function test_gregorianDaysFollowTheMonth(data) {
            const picker = createTemporaryObject(pickerComponent, host)
            picker.year = data.year
            picker.monthIndex = data.month
            compare(picker.dayCount, data.days)
            picker.day = 31
            // A day beyond the month is pulled back to its last day.
            compare(picker.day, data.days)
        }

        function test_calendarReformGap() {
            const picker = createTemporaryObject(pickerComponent, host)
            picker.year = 1582; picker.monthIndex = 9; picker.day = 10; picker.hour = 12; picker.minute = 0
            compare(format(picker.selectedDateTime()), "1582-10-15 12:00")
        }

        function test_confirmAndClamp() {
            const picker = createTemporaryObject(pickerComponent, host)
            picker.openAt(ChineseCalendar.makeDateTime(2199, 12, 31, 23, 59), false)
            picker.year = 2200
            picker.monthIndex = 5
            picker.confirm()
            compare(picker.results.length, 1)
            // The latest selectable moment is 2200-01-01 00:00.
            compare(format(picker.results[0].dateTime), "2200-01-01 00:00")
            compare(picker.results[0].lunar, false)
        }

        // A year beyond the calendar (which the wheels never offer) falls back to the last one,
        // so nothing past the last moment can be confirmed.
        function test_yearBeyondTheCalendarFallsBack() {
            const picker = createTemporaryObject(pickerComponent, host)
            picker.openAt(ChineseCalendar.makeDateTime(2024, 1, 16, 10, 0), false)
            tryCompare(picker, "opened", true)
            picker.year = 2201
            compare(picker.year, 2200)
            picker.confirm()
            compare(picker.results.length, 1)
            compare(format(picker.results[0].dateTime), "2200-01-01 00:00")
        }

        // The hour Shanghai clocks skipped on 1988-04-17 is an ordinary choice here, and the
        // draft keeps it under any machine zone.
        function test_summerTimeGapIsKept() {
            const picker = createTemporaryObject(pickerComponent, host)
            picker.openAt(ChineseCalendar.makeDateTime(1988, 4, 17, 2, 30), false)
            compare(format(picker.selectedDateTime()), "1988-04-17 02:30")
            picker.confirm()
            AppContainer.baziCreate.reset()
            verify(AppContainer.baziCreate.setDateAndLunar(picker.results[0].dateTime, false))
            compare(AppContainer.baziCreate.date.text, "1988-04-17 02:30:00")
            compare(AppContainer.baziCreate.chart.valid, true)
            compare(AppContainer.baziCreate.inSummerTime, true)
            AppContainer.baziCreate.reset()
        }

        function test_cancelChangesNothing() {
            const picker = createTemporaryObject(pickerComponent, host)
            picker.openAt(ChineseCalendar.makeDateTime(1990, 5, 5, 5, 5), true)
            tryCompare(picker, "opened", true)
            picker.close()
            compare(picker.results.length, 0)
        }

        function test_longitudeInput_data() {
            return [
                { tag: "plain", typed: "121.5", kept: "121.5", number: true },
                { tag: "letters cut", typed: "12a3", kept: "12", number: true },
                { tag: "second point cut", typed: "1.2.3", kept: "1.2", number: true },
                { tag: "sign only", typed: "-", kept: "-", number: false },
                { tag: "point only", typed: ".", kept: ".", number: false },
                { tag: "sign and point", typed: "-.", kept: "-.", number: false },
                { tag: "leading point", typed: ".5", kept: ".5", number: true },
                { tag: "inner sign cut", typed: "12-3", kept: "12", number: true },
                { tag: "full-width digits cut", typed: "１２", kept: "", number: false }
            ]
        }

        function test_longitudeInput(data) {
            const input = createTemporaryObject(inputComponent, host)
            const kept = input.filterLongitude(data.typed)
            compare(kept, data.kept)
            compare(input.readsAsNumber(kept), data.number)
        }

        function test_longitudeValidation_data() {
            return [
                { tag: "empty", text: "", error: "经度不能为空" },
                { tag: "sign only", text: "-", error: "经度必须为数字" },
                { tag: "point only", text: ".", error: "经度必须为数字" },
                { tag: "too far east", text: "180.5", error: "经度必须在-180~180之间" },
                { tag: "too far west", text: "-181", error: "经度必须在-180~180之间" },
                { tag: "east edge", text: "180", error: "" },
                { tag: "west edge", text: "-180", error: "" }
            ]
        }

        function test_longitudeValidation(data) {
            AppContainer.baziCreate.reset()
            AppContainer.baziCreate.setName("LiMing")
            AppContainer.baziCreate.setIsSolar(true)
            const input = createTemporaryObject(inputComponent, host)
            input.addressMode = false
            const field = findChild(input, "longitudeField")
            field.text = data.text
            input.validate()
            compare(input.longitudeError, data.error)
            AppContainer.baziCreate.reset()
        }

        function test_diceTwiceSetsTwoDatesAndTurnsBack() {
            AppContainer.baziCreate.reset()
            const input = createTemporaryObject(inputComponent, host)
            compare(AppContainer.baziCreate.date, undefined)
            host.drawnDates = []
            input.rollDice()
            input.rollDice()
            // Back at the starting angle after a forward and a backward turn.
            compare(input.diceTurns, 0)
            tryCompare(host.drawnDates, "length", 2, 1000)
            // Each tap's delay timer removes itself once it has set its date: with none left,
            // nothing can set a third one.
            tryVerify(() => findChild(input, "diceDelay") === null, 1000, "a dice timer is still pending")
            compare(host.drawnDates.length, 2)
            // The second date is the one that stays.
            compare(AppContainer.baziCreate.date.text, host.drawnDates[1])
            const now = ChineseCalendar.now().year
            for (const d of host.drawnDates) {
                const year = parseInt(d.slice(0, 4))
                verify(year >= now - 30 && year <= now + 30, d)
            }
            compare(AppContainer.baziCreate.isLunar, false)
        }
    }
}
