import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The casting form: the moment (a Gregorian date-time, or a month branch and a day pair
// typed by hand), the six lines (by taps, by the yang-face digits or by the coins) and
// "开始起卦", which hands everything to finished().
Flickable {
    id: input

    // Where the form starts from.
    property var lines: ["shaoyin", "shaoyin", "shaoyin", "shaoyin", "shaoyin", "shaoyin"]
    // Which lines were cast (by a tap, a digit or a toss); the others are drawn as not yet
    // cast and the chart reads them as 少阴.
    property var cast: [false, false, false, false, false, false]
    property var selectedDate: ChineseCalendar.now() // a wallClock
    property bool ganzhiMode: false
    property string monthText: ""
    property string dayText: ""

    property string castingMode: "manual"
    property string monthError: ""
    property string dayError: ""
    readonly property alias digitsField: digitsField
    readonly property alias monthField: monthField
    readonly property alias dayField: dayField
    readonly property var coinInput: coinLoader.item
    // Anything entered since the form opened: a line, a moment, a ganzhi text.
    property bool datePicked: false
    readonly property bool edited: datePicked || monthText !== "" || dayText !== ""
                                   || lines.some(l => l !== "shaoyin") || cast.some(c => c)

    signal finished(var lines, bool ganzhiMode, var date, var month, var day, var cast)
    signal selectDate(var current)

    contentWidth: width
    contentHeight: column.implicitHeight + 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    function setLine(index, kind) {
        const copy = lines.slice()
        copy[index] = kind
        lines = copy
        markCast(index, index)
    }

    // Lines first…last (indexes, top first) count as cast.
    function markCast(first, last) {
        const copy = cast.slice()
        for (let i = first; i <= last; ++i)
            copy[i] = true
        cast = copy
    }

    function resetLines() {
        lines = ["shaoyin", "shaoyin", "shaoyin", "shaoyin", "shaoyin", "shaoyin"]
        cast = [false, false, false, false, false, false]
    }

    // The digits typed so far cast the lines from the bottom up; lines above them keep
    // what they had.
    function applyDigits(text) {
        lines = LiuyaoCharts.applyDigits(lines, text)
        if (text.length > 0)
            markCast(6 - text.length, 5)
    }

    function tapLine(index, kind) {
        setLine(index, kind)
        digitsField.text = LiuyaoCharts.digitsOf(lines)
    }

    function onCoinFlipDone(faces, index) {
        setLine(index, LiuyaoCharts.lineOfFaces(faces))
    }

    function setCastingMode(mode) {
        castingMode = mode
        resetLines()
    }

    function validate() {
        monthError = LiuyaoCharts.validateMonth(monthText)
        dayError = LiuyaoCharts.validateDay(dayText)
        return monthError === "" && dayError === ""
    }

    function start() {
        if (ganzhiMode && !validate())
            return
        if (ganzhiMode)
            finished(lines, true, undefined, monthText, dayText, cast)
        else
            finished(lines, false, selectedDate, undefined, undefined, cast)
    }

    // A picked date-time from the page's picker.
    function setDate(dateTime) {
        if (!dateTime || !dateTime.valid)
            return
        selectedDate = ChineseCalendar.makeDateTime(dateTime.year, dateTime.month, dateTime.day,
                                                    dateTime.hour, dateTime.minute)
        datePicked = true
    }

    // Enter casts from anywhere in the form, except where a focused part claims it first:
    // an open suggestion list picks with it, a focused line turns with it.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: input.visible
        onActivated: input.start()
    }

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: Math.min(input.width - 32, 720)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12

        QuorCard {
            Layout.fillWidth: true
            margin: 0
            inset: 12
            ColumnLayout {
                width: parent.width
                spacing: 8
                FormRow {
                    label: "时令"
                    SegmentedChoice {
                        objectName: "timingChoice"
                        options: [{ text: "公历", value: false }, { text: "干支", value: true }]
                        value: input.ganzhiMode
                        onSelected: v => input.ganzhiMode = v
                    }
                    Item { Layout.fillWidth: true }
                }
                Revealed {
                    shown: !input.ganzhiMode
                    FormRow {
                        label: "公历"
                        Button {
                            objectName: "dateButton"
                            flat: true
                            text: input.selectedDate.dayText
                            onClicked: input.selectDate(input.selectedDate)
                        }
                        Button {
                            objectName: "timeButton"
                            flat: true
                            text: input.selectedDate.minuteText.slice(11)
                            onClicked: input.selectDate(input.selectedDate)
                        }
                        Item { Layout.fillWidth: true }
                    }
                }
                Revealed {
                    shown: input.ganzhiMode
                    FormRow {
                        label: "干支"
                        ColumnLayout {
                            Layout.preferredWidth: input.width * 0.618 / 2
                            spacing: 0
                            SuggestField {
                                id: monthField
                                objectName: "monthField"
                                Layout.fillWidth: true
                                placeholderText: "地支月份"
                                suffix: "月"
                                text: input.monthText
                                suggest: t => LiuyaoCharts.monthSuggestions(t)
                                onTextChanged: {
                                    input.monthText = text
                                    // A shown error goes as soon as the entry is right.
                                    if (input.monthError !== "")
                                        input.monthError = LiuyaoCharts.validateMonth(text)
                                }
                            }
                            ErrorText { objectName: "monthError"; text: input.monthError }
                        }
                        ColumnLayout {
                            Layout.preferredWidth: input.width * 0.618 / 2
                            spacing: 0
                            SuggestField {
                                id: dayField
                                objectName: "dayField"
                                Layout.fillWidth: true
                                placeholderText: "干支日期"
                                suffix: "日"
                                text: input.dayText
                                suggest: t => LiuyaoCharts.daySuggestions(t)
                                onTextChanged: {
                                    input.dayText = text
                                    if (input.dayError !== "")
                                        input.dayError = LiuyaoCharts.validateDay(text)
                                }
                            }
                            ErrorText { objectName: "dayError"; text: input.dayError }
                        }
                        Item { Layout.fillWidth: true }
                    }
                }
            }
        }

        QuorCard {
            Layout.fillWidth: true
            margin: 0
            inset: 12
            ColumnLayout {
                width: parent.width
                spacing: 8
                FormRow {
                    label: "起卦方式"
                    SegmentedChoice {
                        objectName: "castingChoice"
                        options: [{ text: "手工", value: "manual" }, { text: "随机", value: "random" }]
                        value: input.castingMode
                        onSelected: v => input.setCastingMode(v)
                    }
                    Item { Layout.fillWidth: true }
                }
                Revealed {
                    shown: input.castingMode === "random"
                    Loader {
                        id: coinLoader
                        active: input.castingMode === "random"
                        height: item ? item.implicitHeight + 8 : 0
                        sourceComponent: CoinInput {
                            objectName: "coinInput"
                            onTossed: (faces, index) => input.onCoinFlipDone(faces, index)
                            onResetRequested: input.resetLines()
                        }
                    }
                }
                Revealed {
                    shown: input.castingMode === "manual"
                    FormRow {
                        label: "阳面数"
                        TextField {
                            id: digitsField
                            objectName: "digitsField"
                            Layout.fillWidth: true
                            placeholderText: "输入6位阳面数，范围0-3"
                            inputMethodHints: Qt.ImhDigitsOnly
                            maximumLength: 6
                            validator: RegularExpressionValidator { regularExpression: /[0-3]{0,6}/ }
                            onTextEdited: input.applyDigits(text)
                        }
                    }
                }
                Repeater {
                    model: 6
                    delegate: RowLayout {
                        id: lineRow
                        required property int index
                        Layout.alignment: Qt.AlignHCenter
                        spacing: 16
                        Label {
                            text: LiuyaoCharts.labels()[lineRow.index]
                            Layout.preferredWidth: 48
                        }
                        Yao {
                            objectName: "line" + lineRow.index
                            yaoType: input.lines[lineRow.index]
                            unset: !input.cast[lineRow.index]
                            yaoWidth: 120
                            readOnly: input.castingMode !== "manual"
                            onPicked: next => input.tapLine(lineRow.index, next)
                        }
                    }
                }
            }
        }

        PrimaryButton {
            objectName: "startButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 200
            text: "开始起卦"
            onClicked: input.start()
        }
    }
}
