import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// One divination from casting to saving: the casting form for a new one, then (or at
// once, for a stored record) its chart. The two views fade into each other in 300 ms.
Page {
    id: page
    objectName: "liuyaoPage"

    // The stored record the screen was opened with, or null for a new divination.
    property var record: null
    property bool showResult: record !== null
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

    readonly property var input: inputLoader.item
    readonly property var panel: panelLoader.item
    readonly property alias dateTimePicker: dateTimePicker
    readonly property alias deleteDialog: deleteDialog
    readonly property alias leaveGuard: leaveGuard
    // Ctrl+S and the app bar's save button work while the chart shows.
    readonly property bool canSave: showResult && panel !== null

    // A new divination holds work once a line, a moment or a ganzhi text was entered or the
    // chart was cast; a stored one once its question, notes or tags differ from the record.
    readonly property bool unsaved: {
        const same = leaveGuard.same
        if (record === null)
            return showResult || (input !== null && input.edited)
        if (panel === null)
            return false
        return !same(panel.questionField.text, record.question || "")
            || !same(panel.summaryField.text, record.summary || "")
            || !same(panel.tagField.enteredTags, record.tags || [])
    }

    function saveNow() {
        if (panel)
            panel.trySave()
    }

    function finish(newLines, ganzhi, dateTime, month, day, newCast) {
        lines = newLines
        cast = newCast !== undefined ? newCast : [true, true, true, true, true, true]
        ganzhiMode = ganzhi
        date = ganzhi ? undefined : dateTime
        monthText = ganzhi ? month : ""
        dayText = ganzhi ? day : ""
        showResult = true
    }

    function save(values) {
        if (saver.saving)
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
        saver.save(stored)
    }

    // The page closes only once the record is stored.
    RecordSaver {
        id: saver
        list: AppContainer.liuyaoList
        onDone: Router.pop()
    }

    function remove() {
        AppContainer.liuyaoList.remove(record)
        Router.pop()
    }

    header: ChartPageBar {
        title: "苍翊六爻"
        canSave: page.canSave
        canDelete: page.record !== null
        onSaveClicked: page.saveNow()
        onDeleteClicked: deleteDialog.open()
    }

    Loader {
        id: inputLoader
        anchors.fill: parent
        active: !page.showResult || opacity > 0
        opacity: page.showResult ? 0 : 1
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 300 } }
        sourceComponent: LiuyaoInput {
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
    }

    Loader {
        id: panelLoader
        anchors.fill: parent
        active: page.showResult
        opacity: page.showResult ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 300 } }
        sourceComponent: LiuyaoPanel {
            objectName: "liuyaoPanel"
            lines: page.lines
            cast: page.cast
            date: page.ganzhiMode ? undefined : page.date
            monthText: page.monthText
            dayText: page.dayText
            record: page.record
            onBack: page.showResult = false
            onSave: values => page.save(values)
        }
    }

    DateTimePicker {
        id: dateTimePicker
        objectName: "dateTimePicker"
        parent: Overlay.overlay
        onPicked: (dateTime, lunar) => { if (page.input) page.input.setDate(dateTime) }
    }

    ConfirmDialog {
        id: deleteDialog
        objectName: "deleteDialog"
        text: "确定要删除吗？"
        onConfirmed: page.remove()
    }

    UnsavedGuard {
        id: leaveGuard
        unsaved: page.unsaved
    }
}
