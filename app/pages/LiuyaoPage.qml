import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// One divination from casting to saving: the casting form for a new one, then (or at
// once, for a stored record) its chart. The two views fade into each other in 300 ms.
ChartPage {
    id: page
    objectName: "liuyaoPage"

    title: "苍翊六爻"
    list: AppContainer.liuyaoList
    crossFade: true
    property var lines: record !== null ? record.yaoList
                                        : ["shaoyin", "shaoyin", "shaoyin", "shaoyin", "shaoyin", "shaoyin"]
    // Which lines the user cast; a stored record's lines all count as cast.
    property var cast: record !== null ? [true, true, true, true, true, true]
                                       : [false, false, false, false, false, false]
    readonly property bool recordIsGanzhi: record !== null && record.ganZhiDate !== undefined
                                           && record.ganZhiDate !== null && record.ganZhiDate !== ""
    property bool ganzhiMode: recordIsGanzhi
    property var date: record !== null && !recordIsGanzhi && record.date ? record.date : undefined // a wallClock
    property string monthText: recordIsGanzhi ? record.ganZhiDate.split("-")[0] : ""
    property string dayText: recordIsGanzhi ? record.ganZhiDate.substring(record.ganZhiDate.indexOf("-") + 1) : ""

    readonly property alias dateTimePicker: dateTimePicker

    // A new divination holds work once a line, a moment or a ganzhi text was entered or the
    // chart was cast; a stored one once its question, notes or tags differ from the record.
    unsaved: {
        const same = leaveGuard.same
        if (record === null)
            return showingChart || (input !== null && input.edited)
        if (panel === null)
            return false
        return !same(panel.questionField.text, record.question || "")
            || !same(panel.summaryField.text, record.summary || "")
            || !same(panel.tagField.enteredTags, record.tags || [])
    }

    function finish(newLines, ganzhi, dateTime, month, day, newCast) {
        lines = newLines
        cast = newCast !== undefined ? newCast : [true, true, true, true, true, true]
        ganzhiMode = ganzhi
        date = ganzhi ? undefined : dateTime
        monthText = ganzhi ? month : ""
        dayText = ganzhi ? day : ""
        showingChart = true
    }

    function save(values) {
        if (saving)
            return
        const stored = {
            question: values.question,
            zhuaGua: values.zhuaGua,
            bianGua: values.bianGua,
            tags: values.tags,
            summary: values.summary,
            yaoList: record !== null ? record.yaoList : lines,
            date: ganzhiMode ? null : date,
            ganZhiDate: ganzhiMode ? monthText + "-" + dayText : null
        }
        if (record !== null) {
            stored.id = record.id
            stored.createdAt = record.createdAt
            stored.objectId = record.objectId
            stored.updatedAt = record.updatedAt
        } else {
            stored.createdAt = new Date()
        }
        store(stored)
    }

    inputComponent: LiuyaoInput {
        objectName: "liuyaoInput"
        lines: page.lines.slice()
        cast: page.cast.slice()
        selectedDate: page.date !== undefined ? page.date : ChineseCalendar.now()
        ganzhiMode: page.ganzhiMode
        monthText: page.monthText
        dayText: page.dayText
        onFinished: (l, g, d, m, dd, c) => page.finish(l, g, d, m, dd, c)
        onSelectDate: current => dateTimePicker.openAt(current, false)
    }

    chartComponent: LiuyaoPanel {
        objectName: "liuyaoPanel"
        lines: page.lines
        cast: page.cast
        date: page.ganzhiMode ? undefined : page.date
        monthText: page.monthText
        dayText: page.dayText
        record: page.record
        onBack: page.showingChart = false
        onSave: values => page.save(values)
    }

    DateTimePicker {
        id: dateTimePicker
        objectName: "dateTimePicker"
        parent: Overlay.overlay
        onPicked: (dateTime, lunar) => { if (page.input) page.input.setDate(dateTime) }
    }
}
