import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// Picks a range of days on a month calendar: the first tap sets the start, the second the
// end (an earlier second tap starts again). Gives both days as `wallClock` values at 00:00
// (days of the China Standard Time clock, which always have a midnight). `from`, `to`,
// `start` and `end` are such values too; two of them compare by their `text`.
AppDialog {
    id: picker

    property var from: ChineseCalendar.makeDateTime(2000, 1, 1, 0, 0)
    property var to: ChineseCalendar.makeDateTime(2200, 1, 1, 0, 0)
    property var start: null
    property var end: null
    property int shownYear: ChineseCalendar.now().year
    property int shownMonth: ChineseCalendar.now().month - 1

    signal picked(var start, var end)

    title: "选择日期范围"
    width: Math.min(400, (parent ? parent.width : 400) - 24)

    // A cell's day from the grid's own year, month and day numbers: the grid's `date` is an
    // instant whose calendar day depends on the machine's zone.
    function dayOf(cell) {
        return ChineseCalendar.makeDateTime(cell.year, cell.month + 1, cell.day, 0, 0)
    }
    function format(d) {
        return d ? d.dayText : "—"
    }
    // The day lies outside from..to.
    function outside(d) {
        return d.text < from.text || d.text > to.text
    }

    function openWith(range) {
        start = range ? range[0] : null
        end = range ? range[1] : null
        const now = ChineseCalendar.now()
        const shown = end || start || (to.text < now.text ? to : now)
        shownYear = shown.year
        shownMonth = shown.month - 1
        open()
    }

    function choose(d) {
        if (outside(d))
            return
        if (start === null || end !== null || d.text < start.text) {
            start = d
            end = null
        } else {
            end = d
        }
    }

    // The shown month as a count of months, and its bounds: the months of `from` and `to`.
    readonly property int shownIndex: shownYear * 12 + shownMonth
    readonly property int firstIndex: from.year * 12 + from.month - 1
    readonly property int lastIndex: to.year * 12 + to.month - 1

    // Pages by months (a year is twelve), stopping at the months of `from` and `to`.
    function step(months) {
        const wanted = Math.max(firstIndex, Math.min(lastIndex, shownIndex + months))
        shownYear = Math.floor(wanted / 12)
        shownMonth = wanted % 12
    }

    // The keyboard's day: arrows move it, Enter or Space picks it, and the shown month
    // follows it. Days are counted on UTC dates, which no machine zone shifts.
    property var cursor: null
    function moveCursor(days) {
        // It starts on the range's first day when that is shown, else on the month's first.
        const startShown = start !== null && start.year === shownYear && start.month === shownMonth + 1
        const c = cursor || (startShown ? start : { year: shownYear, month: shownMonth + 1, day: 1 })
        const date = new Date(0)
        date.setUTCFullYear(c.year, c.month - 1, c.day + days)
        let next = ChineseCalendar.makeDateTime(date.getUTCFullYear(), date.getUTCMonth() + 1, date.getUTCDate(), 0, 0)
        if (!next.valid)
            return
        if (next.text < from.text)
            next = from
        else if (next.text > to.text)
            next = to
        cursor = ChineseCalendar.makeDateTime(next.year, next.month, next.day, 0, 0)
        shownYear = cursor.year
        shownMonth = cursor.month - 1
    }
    // A page of months moves the keyboard's day along, to the same day where it exists.
    function page(months) {
        step(months)
        if (cursor) {
            const day = Math.min(cursor.day, ChineseCalendar.daysInMonth(shownYear, shownMonth + 1))
            const next = ChineseCalendar.makeDateTime(shownYear, shownMonth + 1, day, 0, 0)
            if (next.valid)
                cursor = next
        }
    }

    onAboutToShow: cursor = null

    // A step button: one chevron for a month, two for a year, pointing the way it pages.
    component PageButton: ToolButton {
        id: pageButton
        property int months
        property string hint
        enabled: months < 0 ? picker.shownIndex > picker.firstIndex : picker.shownIndex < picker.lastIndex
        onClicked: picker.page(months)
        contentItem: Item {
            implicitWidth: 28
            implicitHeight: 24
            Row {
                anchors.centerIn: parent
                rotation: pageButton.months < 0 ? 180 : 0
                spacing: -14
                Repeater {
                    model: Math.abs(pageButton.months) >= 12 ? 2 : 1
                    MaterialIcon {
                        name: "chevron_right"
                        size: 22
                        color: pageButton.enabled ? pageButton.Material.foreground : pageButton.Material.hintTextColor
                    }
                }
            }
        }
        Hint { text: pageButton.hint }
    }

    contentItem: ColumnLayout {
        spacing: 8
        // Holds the focus while no control inside has it, so the page keys work at once.
        focus: true
        Keys.onPressed: event => {
            const years = (event.modifiers & Qt.ShiftModifier) !== 0
            if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown) {
                picker.page((event.key === Qt.Key_PageUp ? -1 : 1) * (years ? 12 : 1))
                event.accepted = true
            }
        }

        Label {
            objectName: "rangeText"
            Layout.alignment: Qt.AlignHCenter
            text: picker.format(picker.start) + " - " + picker.format(picker.end)
            font.pixelSize: Qt.application.font.pixelSize + 2
        }

        // Year and month steps; the wheel over the days and Page Up/Down step months too,
        // with Shift years.
        RowLayout {
            Layout.fillWidth: true
            spacing: 0
            PageButton { objectName: "previousYear"; months: -12; hint: "上一年 (Shift+Page Up)" }
            PageButton { objectName: "previousMonth"; months: -1; hint: "上一月 (Page Up)" }
            Label {
                objectName: "shownMonth"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: picker.shownYear + "年" + (picker.shownMonth + 1) + "月"
            }
            PageButton { objectName: "nextMonth"; months: 1; hint: "下一月 (Page Down)" }
            PageButton { objectName: "nextYear"; months: 12; hint: "下一年 (Shift+Page Down)" }
        }

        DayOfWeekRow {
            Layout.fillWidth: true
            locale: Qt.locale("zh_CN")
        }

        MonthGrid {
            id: grid
            objectName: "monthGrid"
            Layout.fillWidth: true
            // Tab reaches the days; the arrows walk them and Enter or Space picks one.
            focusPolicy: Qt.StrongFocus
            onActiveFocusChanged: if (activeFocus && !picker.cursor) picker.moveCursor(0)
            Keys.onPressed: event => {
                const moves = { [Qt.Key_Left]: -1, [Qt.Key_Right]: 1, [Qt.Key_Up]: -7, [Qt.Key_Down]: 7 }
                if (moves[event.key] !== undefined) {
                    picker.moveCursor(moves[event.key])
                    event.accepted = true
                } else if ((event.key === Qt.Key_Space || event.key === Qt.Key_Return || event.key === Qt.Key_Enter)
                           && picker.cursor) {
                    picker.choose(picker.cursor)
                    event.accepted = true
                }
            }
            // One notch, one month (Shift: one year); touchpads' small steps add up to a notch.
            MouseArea {
                objectName: "gridWheel"
                anchors.fill: parent
                acceptedButtons: Qt.NoButton
                property int pending: 0
                onWheel: wheel => {
                    const delta = wheel.angleDelta.y !== 0 ? wheel.angleDelta.y : wheel.angleDelta.x
                    pending += delta
                    const notches = Math.trunc(pending / 120)
                    pending -= notches * 120
                    if (notches !== 0)
                        picker.page(-notches * ((wheel.modifiers & Qt.ShiftModifier) ? 12 : 1))
                    wheel.accepted = true
                }
            }
            year: picker.shownYear
            month: picker.shownMonth
            locale: Qt.locale("zh_CN")
            // The grid places its cells by their own width: a cell without one puts every
            // day on top of the first.
            delegate: Rectangle {
                required property var model
                readonly property var day: picker.dayOf(model)
                objectName: "day-" + model.year + "-" + (model.month + 1) + "-" + model.day
                implicitWidth: 36
                readonly property bool inRange: picker.start !== null && day.text >= picker.start.text
                                               && day.text <= (picker.end !== null ? picker.end : picker.start).text
                implicitHeight: 34
                radius: 17
                color: inRange ? Qt.rgba(0.40, 0.23, 0.72, 0.25) : "transparent"
                // The keyboard's day, while the days have the focus.
                readonly property bool atCursor: grid.activeFocus && picker.cursor !== null && day.text === picker.cursor.text
                border.width: atCursor ? 2 : 0
                border.color: Theme.focusRing(picker.dark)
                opacity: model.month === grid.month ? 1 : 0.35
                Label {
                    anchors.centerIn: parent
                    text: model.day
                    color: picker.outside(parent.day) ? picker.Material.hintTextColor : picker.Material.foreground
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: picker.choose(parent.day)
                }
            }
        }
    }

    footer: DialogButtonBox {
        DialogButton { objectName: "cancelButton"; text: "取消"; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
        DialogButton {
            objectName: "confirmButton"
            text: "确定"
            enabled: picker.start !== null
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
        onAccepted: {
            const s = picker.start
            const e = picker.end !== null ? picker.end : picker.start
            picker.close()
            picker.picked(s, e)
        }
        onRejected: picker.close()
    }
}
