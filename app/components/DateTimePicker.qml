import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// Date-time picker with a lunar mode: year, month, day, hour and minute columns from
// 0001-01-01 00:00 to 2200-01-01 00:00. In lunar mode the date columns are lunar months
// (with leap months) and days; confirming gives the Gregorian moment (a `wallClock`) and the
// mode. The columns offer nothing past the last moment, so what is shown is what is stored; the
// year can also be typed.
AppDialog {
    id: picker

    property bool lunarMode: false
    // "dateTime", or "date" / "time" for a picker of the day or of the clock time alone
    // (the other fields stay as opened and come back unchanged).
    property string parts: "dateTime"
    // The 公历/农历 choice; a day picked for a chart whose hour is unknown is still a lunar or
    // Gregorian day.
    property bool lunarOffered: parts === "dateTime"
    property int year: 2000      // Gregorian year, or lunar year in lunar mode
    property int monthIndex: 0   // [0, 11] Gregorian, or the index into lunarMonthList
    property int day: 1
    property int hour: 0
    property int minute: 0

    readonly property int firstYear: 1
    readonly property var latest: ChineseCalendar.makeDateTime(2200, 1, 1, 0, 0)
    // The last moment in the columns of each mode.
    readonly property var lastLunar: ChineseCalendar.lunarDate(latest)
    readonly property int lastYear: lunarMode ? lastLunar.year : 2200
    readonly property int lastMonthIndex: {
        if (!lunarMode)
            return 0
        const months = ChineseCalendar.lunarMonths(lastLunar.year)
        for (let i = 0; i < months.length; ++i)
            if (months[i].month === lastLunar.month && months[i].leap === lastLunar.leap)
                return i
        return months.length - 1
    }
    readonly property int lastDay: lunarMode ? lastLunar.day : 1
    readonly property bool atLastYear: year >= lastYear
    readonly property bool atLastMonth: atLastYear && monthIndex >= lastMonthIndex
    readonly property bool atLastDay: atLastMonth && day >= lastDay
    readonly property bool atLastHour: atLastDay && hour >= latest.hour

    readonly property var lunarMonthList: lunarMode ? ChineseCalendar.lunarMonths(year) : []
    readonly property int monthCount: atLastYear ? lastMonthIndex + 1 : (lunarMode ? lunarMonthList.length : 12)
    readonly property int dayCount: {
        const days = lunarMode ? (monthIndex < lunarMonthList.length ? lunarMonthList[monthIndex].days : 30)
                               : ChineseCalendar.daysInMonth(year, monthIndex + 1)
        return atLastMonth ? Math.min(days, lastDay) : days
    }
    readonly property int hourCount: atLastDay ? latest.hour + 1 : 24
    readonly property int minuteCount: atLastHour ? latest.minute + 1 : 60
    readonly property var dayWords: ["初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
        "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
        "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"]

    // Emitted on "确定" with the Gregorian date-time and whether lunar mode was in use.
    signal picked(var dateTime, bool lunar)

    title: parts === "date" ? "选择日期" : parts === "time" ? "选择时间" : "选择日期时间"
    width: Math.min(460, (parent ? parent.width : 460) - 24)
    standardButtons: Dialog.NoButton

    // Opens the picker on a date-time, in the given mode.
    function openAt(dateTime, lunar) {
        lunarMode = false
        setGregorian(dateTime)
        if (lunar)
            switchMode(true)
        open()
    }

    function setGregorian(dateTime) {
        year = dateTime.year
        monthIndex = dateTime.month - 1
        day = dateTime.day
        hour = dateTime.hour
        minute = dateTime.minute
    }

    function switchMode(lunar) {
        if (lunar === lunarMode)
            return
        const current = selectedDateTime()
        if (lunar) {
            const l = ChineseCalendar.lunarDate(current)
            if (!l.year)
                return
            // The month list follows the mode and the year; it picks this month by its key.
            lunarMonthKey = { month: l.month, leap: l.leap }
            lunarMode = true
            year = Math.max(firstYear, Math.min(lastYear, l.year))
            day = l.day
        } else {
            lunarMode = false
            setGregorian(current)
        }
    }

    // The Gregorian date-time of the current selection, clamped to the allowed range.
    function selectedDateTime() {
        let result
        const d = Math.min(day, dayCount)
        const m = lunarMonthList[Math.max(0, Math.min(monthIndex, lunarMonthList.length - 1))]
        if (lunarMode && m) {
            result = ChineseCalendar.gregorianOfLunar(year, m.month, m.leap, d, hour, minute)
        } else {
            result = ChineseCalendar.makeDateTime(year, monthIndex + 1, d, hour, minute)
        }
        if (result.valid && result.text > latest.text)
            return latest
        return result
    }

    function confirm() {
        const result = selectedDateTime()
        if (!result.valid) {
            Messages.show("日期无效，请重新选择", 2000, true)
            return
        }
        close()
        picked(result, lunarMode)
    }

    onYearChanged: if (year > lastYear) year = lastYear
    onMonthCountChanged: if (monthCount > 0 && monthIndex >= monthCount) monthIndex = monthCount - 1
    onDayCountChanged: if (day > dayCount) day = Math.max(1, dayCount)
    onDayChanged: if (day > dayCount || day < 1) day = Math.max(1, Math.min(day, dayCount))
    onHourCountChanged: if (hour >= hourCount) hour = hourCount - 1
    onMinuteCountChanged: if (minute >= minuteCount) minute = minuteCount - 1

    // A typed year, kept within the columns' years.
    function typeYear(text) {
        const value = parseInt(text, 10)
        if (!isNaN(value))
            year = Math.max(firstYear, Math.min(lastYear, value))
        yearField.text = year
    }
    // A new lunar year keeps the chosen month by its number (a leap month falls back to the
    // plain month of that number), not by its place in the list, which leap months shift.
    property var lunarMonthKey: null
    onMonthIndexChanged: if (lunarMode && lunarMonthList[monthIndex]) lunarMonthKey = lunarMonthList[monthIndex]
    onLunarMonthListChanged: {
        if (!lunarMode || lunarMonthList.length === 0)
            return
        let index = -1
        if (lunarMonthKey) {
            for (let i = 0; i < lunarMonthList.length; ++i) {
                const m = lunarMonthList[i]
                if (m.month === lunarMonthKey.month && m.leap === lunarMonthKey.leap)
                    index = i
            }
            if (index < 0)
                for (let i = 0; i < lunarMonthList.length; ++i)
                    if (lunarMonthList[i].month === lunarMonthKey.month && !lunarMonthList[i].leap)
                        index = i
        }
        monthIndex = index >= 0 ? index : Math.min(monthIndex, lunarMonthList.length - 1)
    }

    contentItem: ColumnLayout {
        spacing: 12

        TabBar {
            id: modeBar
            objectName: "modeBar"
            visible: picker.lunarOffered && picker.parts !== "time"
            Layout.fillWidth: true
            currentIndex: picker.lunarMode ? 1 : 0
            TabButton { text: "公历"; onClicked: picker.switchMode(false) }
            TabButton { objectName: "lunarTab"; text: "农历"; onClicked: picker.switchMode(true) }
        }

        RowLayout {
            Layout.fillWidth: true
            visible: picker.parts !== "time"
            spacing: 4
            TextField {
                id: yearField
                objectName: "yearField"
                Layout.preferredWidth: 72
                text: picker.year
                horizontalAlignment: Text.AlignHCenter
                validator: IntValidator { bottom: 0; top: 9999 }
                inputMethodHints: Qt.ImhDigitsOnly
                selectByMouse: true
                placeholderText: "年份"
                placeholderTextColor: Theme.hint(picker.dark)
                onEditingFinished: picker.typeYear(text)
            }
            Label { text: "年" }
            Label {
                objectName: "preview"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignRight
                elide: Text.ElideRight
                color: Theme.hint(picker.dark)
                text: {
                    const value = picker.selectedDateTime()
                    const text = picker.lunarMode ? ChineseCalendar.formatMinute(value)
                                                  : ChineseCalendar.lunarText(value, " ")
                    // The day alone: the clock time it keeps is not being picked.
                    return picker.parts === "date" ? text.slice(0, text.lastIndexOf(" ")) : text
                }
            }
        }

        // The columns' row sits in a plain item: nested in the column layout, the row was
        // not arranged again when a column was hidden or shown while the dialog was closed
        // (its own size stayed the same), and kept the room of the columns of before.
        Item {
            Layout.fillWidth: true
            implicitHeight: columns.implicitHeight
            RowLayout {
                id: columns
                width: parent.width
                spacing: 0

                PickerColumn {
                    objectName: "yearColumn"
                    visible: picker.parts !== "time"
                    Layout.preferredWidth: 3
                    itemCount: picker.lastYear - picker.firstYear + 1
                    selected: picker.year - picker.firstYear
                    textAt: i => (i + picker.firstYear) + "年"
                    onChosen: i => picker.year = i + picker.firstYear
                }
                PickerColumn {
                    objectName: "monthColumn"
                    visible: picker.parts !== "time"
                    Layout.preferredWidth: 2
                    itemCount: picker.monthCount
                    selected: picker.monthIndex
                    textAt: i => picker.lunarMode ? (picker.lunarMonthList[i] ? picker.lunarMonthList[i].label : "")
                                                  : (i + 1) + "月"
                    onChosen: i => picker.monthIndex = i
                }
                PickerColumn {
                    objectName: "dayColumn"
                    visible: picker.parts !== "time"
                    Layout.preferredWidth: 2
                    itemCount: picker.dayCount
                    selected: picker.day - 1
                    textAt: i => picker.lunarMode ? picker.dayWords[i] : (i + 1) + "日"
                    onChosen: i => picker.day = i + 1
                }
                PickerColumn {
                    objectName: "hourColumn"
                    visible: picker.parts !== "date"
                    Layout.preferredWidth: 2
                    itemCount: picker.hourCount
                    selected: picker.hour
                    textAt: i => (i < 10 ? "0" : "") + i + "时"
                    onChosen: i => picker.hour = i
                }
                PickerColumn {
                    objectName: "minuteColumn"
                    visible: picker.parts !== "date"
                    Layout.preferredWidth: 2
                    itemCount: picker.minuteCount
                    selected: picker.minute
                    textAt: i => (i < 10 ? "0" : "") + i + "分"
                    onChosen: i => picker.minute = i
                }
            }
        }
    }

    footer: DialogButtonBox {
        DialogButton {
            objectName: "cancelButton"
            text: "取消"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        DialogButton {
            objectName: "confirmButton"
            text: "确定"
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
        onAccepted: picker.confirm()
        onRejected: picker.close()
    }
}
