import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// One divination from casting to saving: the casting form for a new one, then (or at
// once, for a stored record) its chart. The two views fade into each other in 300 ms.
// What is cast lives in the draft (AppContainer.liuyaoCreate), which the list sets before
// the screen opens.
ChartPage {
    id: page
    objectName: "liuyaoPage"

    title: "苍翊六爻"
    list: AppContainer.liuyaoList
    draft: AppContainer.liuyaoCreate
    crossFade: true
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
        if (draft.setCast(newLines, ganzhi, dateTime, month, day, newCast))
            showingChart = true
    }

    function save(values) {
        if (saving)
            return
        draft.setQuestion(values.question)
        draft.setGua(values.zhuaGua, values.bianGua)
        draft.setSummary(values.summary)
        draft.setTags(values.tags)
        store(draft.draft)
    }

    inputComponent: LiuyaoInput {
        objectName: "liuyaoInput"
        lines: page.draft.lines.slice()
        cast: page.draft.cast.slice()
        selectedDate: page.draft.date !== undefined ? page.draft.date : ChineseCalendar.now()
        ganzhiMode: page.draft.ganzhiMode
        monthText: page.draft.monthText
        dayText: page.draft.dayText
        onFinished: (l, g, d, m, dd, c) => page.finish(l, g, d, m, dd, c)
        onSelectDate: current => dateTimePicker.openAt(current, false)
    }

    chartComponent: LiuyaoPanel {
        objectName: "liuyaoPanel"
        lines: page.draft.lines
        cast: page.draft.cast
        date: page.draft.ganzhiMode ? undefined : page.draft.date
        monthText: page.draft.monthText
        dayText: page.draft.dayText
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
