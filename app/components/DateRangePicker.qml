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

    function step(months) {
        let m = shownMonth + months
        let y = shownYear + Math.floor(m / 12)
        m = ((m % 12) + 12) % 12
        shownYear = Math.max(1, Math.min(2200, y))
        shownMonth = m
    }

    contentItem: ColumnLayout {
        spacing: 8

        Label {
            objectName: "rangeText"
            Layout.alignment: Qt.AlignHCenter
            text: picker.format(picker.start) + " - " + picker.format(picker.end)
            font.pixelSize: Qt.application.font.pixelSize + 2
        }

        RowLayout {
            Layout.fillWidth: true
            ToolButton { text: Icons.glyph("arrow_upward"); font.family: Icons.family; rotation: -90; onClicked: picker.step(-1) }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: picker.shownYear + "年" + (picker.shownMonth + 1) + "月"
            }
            ToolButton { text: Icons.glyph("arrow_upward"); font.family: Icons.family; rotation: 90; onClicked: picker.step(1) }
        }

        DayOfWeekRow {
            Layout.fillWidth: true
            locale: Qt.locale("zh_CN")
        }

        MonthGrid {
            id: grid
            objectName: "monthGrid"
            Layout.fillWidth: true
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
