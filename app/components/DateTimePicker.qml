import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// Date-time picker with a lunar mode: year, month, day, hour and minute columns from
// 0001-01-01 00:00 to 2200-01-01 00:00. In lunar mode the date columns are lunar months
// (with leap months) and days; confirming gives the Gregorian moment (a `wallClock`) and the
// mode.
Dialog {
    id: picker

    property bool lunarMode: false
    property int year: 2000      // Gregorian year, or lunar year in lunar mode
    property int monthIndex: 0   // [0, 11] Gregorian, or the index into lunarMonthList
    property int day: 1
    property int hour: 0
    property int minute: 0

    readonly property int firstYear: 1
    readonly property int lastYear: 2200
    readonly property var lunarMonthList: lunarMode ? ChineseCalendar.lunarMonths(year) : []
    readonly property int dayCount: lunarMode
                                    ? (monthIndex < lunarMonthList.length ? lunarMonthList[monthIndex].days : 30)
                                    : ChineseCalendar.daysInMonth(year, monthIndex + 1)
    readonly property var dayWords: ["初一", "初二", "初三", "初四", "初五", "初六", "初七", "初八", "初九", "初十",
        "十一", "十二", "十三", "十四", "十五", "十六", "十七", "十八", "十九", "二十",
        "廿一", "廿二", "廿三", "廿四", "廿五", "廿六", "廿七", "廿八", "廿九", "三十"]

    // Emitted on "确定" with the Gregorian date-time and whether lunar mode was in use.
    signal picked(var dateTime, bool lunar)

    title: "选择日期时间"
    modal: true
    anchors.centerIn: Overlay.overlay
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
        if (lunarMode) {
            const m = lunarMonthList[Math.min(monthIndex, lunarMonthList.length - 1)]
            result = ChineseCalendar.gregorianOfLunar(year, m.month, m.leap, d, hour, minute)
        } else {
            result = ChineseCalendar.makeDateTime(year, monthIndex + 1, d, hour, minute)
        }
        const latest = ChineseCalendar.makeDateTime(2200, 1, 1, 0, 0)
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

    onDayCountChanged: if (day > dayCount) day = dayCount
    onDayChanged: if (day > dayCount) day = dayCount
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
            Layout.fillWidth: true
            currentIndex: picker.lunarMode ? 1 : 0
            TabButton { text: "公历"; onClicked: picker.switchMode(false) }
            TabButton { objectName: "lunarTab"; text: "农历"; onClicked: picker.switchMode(true) }
        }

        Label {
            objectName: "preview"
            Layout.alignment: Qt.AlignHCenter
            opacity: 0.8
            text: {
                const value = picker.selectedDateTime()
                return picker.lunarMode ? ChineseCalendar.formatMinute(value)
                                        : ChineseCalendar.lunarText(value, " ")
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 0

            PickerColumn {
                objectName: "yearColumn"
                Layout.preferredWidth: 3
                itemCount: picker.lastYear - picker.firstYear + 1
                selected: picker.year - picker.firstYear
                textAt: i => (i + picker.firstYear) + "年"
                onChosen: i => picker.year = i + picker.firstYear
            }
            PickerColumn {
                objectName: "monthColumn"
                Layout.preferredWidth: 2
                itemCount: picker.lunarMode ? picker.lunarMonthList.length : 12
                selected: picker.monthIndex
                textAt: i => picker.lunarMode ? (picker.lunarMonthList[i] ? picker.lunarMonthList[i].label : "")
                                              : (i + 1) + "月"
                onChosen: i => picker.monthIndex = i
            }
            PickerColumn {
                objectName: "dayColumn"
                Layout.preferredWidth: 2
                itemCount: picker.dayCount
                selected: picker.day - 1
                textAt: i => picker.lunarMode ? picker.dayWords[i] : (i + 1) + "日"
                onChosen: i => picker.day = i + 1
            }
            PickerColumn {
                objectName: "hourColumn"
                Layout.preferredWidth: 2
                itemCount: 24
                selected: picker.hour
                textAt: i => (i < 10 ? "0" : "") + i + "时"
                onChosen: i => picker.hour = i
            }
            PickerColumn {
                objectName: "minuteColumn"
                Layout.preferredWidth: 2
                itemCount: 60
                selected: picker.minute
                textAt: i => (i < 10 ? "0" : "") + i + "分"
                onChosen: i => picker.minute = i
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            text: "取消"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        Button {
            objectName: "confirmButton"
            text: "确定"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
        onAccepted: picker.confirm()
        onRejected: picker.close()
    }
}
