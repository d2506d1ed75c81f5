import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The screen of one QiMen chart: the input for a new chart, the nine palaces for a stored
// record or after "开始起卦".
Page {
    id: page
    objectName: "qimenPage"

    // The stored record the page was opened with, or null for a new chart.
    property var qimen: null
    property bool showResult: qimen !== null
    readonly property QimenCreate draft: AppContainer.qimenCreate
    // Built on first use: a chart that is only looked at never pays for them.
    readonly property var picker: pickerLoader.item
    readonly property var deleteDialog: deleteLoader.item
    readonly property var panel: panelLoader.item
    readonly property alias leaveGuard: leaveGuard
    // Ctrl+S and the app bar's save button work while the chart shows.
    readonly property bool canSave: showResult && panel !== null

    // A new chart holds work once a moment was set or the chart was cast; a stored one
    // once the draft or the tags being typed differ from the record.
    readonly property bool unsaved: {
        const d = draft
        const same = leaveGuard.same
        if (qimen === null)
            return showResult || d.date !== undefined || d.randomDate !== undefined
        const tags = panel ? panel.tagField.enteredTags : d.tags
        return !same(d.date, qimen.date) || !same(d.randomDate, qimen.randomDate)
            || !same(d.question || "", qimen.question || "") || !same(d.summary || "", qimen.summary || "")
            || !same(tags, qimen.tags || [])
    }

    // A palace's reading is about this chart: it goes as the screen is left.
    StackView.onDeactivating: Messages.dismiss("qimenReading")

    function saveNow() {
        if (panel)
            panel.trySave()
    }
    // Which moment the open picker sets: "date" or "random".
    property string pickerTarget: "date"

    function openPicker(target, parts) {
        pickerTarget = target
        const current = target === "random" ? draft.randomDate
                                            : (draft.date !== undefined ? draft.date : ChineseCalendar.now())
        pickerLoader.active = true
        picker.parts = parts
        picker.openAt(current, false)
    }

    // The picked day keeps the previous clock time, the picked time keeps the previous day.
    function applyPick(picked) {
        const previous = pickerTarget === "random" ? draft.randomDate
                                                   : (draft.date !== undefined ? draft.date : ChineseCalendar.now())
        const day = picker.parts === "time" ? previous : picked
        const clock = picker.parts === "time" ? picked : previous
        const value = ChineseCalendar.makeDateTime(day.year, day.month, day.day, clock.hour, clock.minute)
        if (pickerTarget === "random")
            draft.setRandomDate(value)
        else
            draft.setDate(value)
    }

    // A moment the record refused (invalid or out of range) is said, never dropped silently.
    Connections {
        target: page.draft
        function onDateRefused(message) { Messages.show(message, 2000, true) }
    }

    function save(tags) {
        if (saver.saving)
            return
        draft.setTags(tags)
        let value = draft.record
        if (qimen !== null)
            value = value.copyWith({ id: qimen.id })
        saver.save(value)
    }

    // The page closes only once the record is stored.
    RecordSaver {
        id: saver
        list: AppContainer.qimenList
        onDone: {
            page.draft.reset()
            Router.pop()
        }
    }

    function remove() {
        AppContainer.qimenList.remove(qimen)
        Router.pop()
    }

    header: ChartPageBar {
        title: "奇门遁甲"
        canSave: page.canSave
        canDelete: page.qimen !== null
        onSaveClicked: page.saveNow()
        onDeleteClicked: {
            deleteLoader.active = true
            page.deleteDialog.open()
        }
    }

    Loader {
        id: inputLoader
        anchors.fill: parent
        active: !page.showResult
        sourceComponent: QimenInput {
            objectName: "qimenInput"
            draft: page.draft
            onSelectDate: page.openPicker("date", "date")
            onSelectTime: page.openPicker("date", "time")
            onStart: page.showResult = true
            NumberAnimation on opacity { from: 0; to: 1; duration: 300 }
        }
    }

    Loader {
        id: panelLoader
        anchors.fill: parent
        active: page.showResult
        sourceComponent: QimenPanel {
            objectName: "qimenPanel"
            draft: page.draft
            hasRecord: page.qimen !== null
            onSelectDate: page.openPicker("date", "date")
            onSelectTime: page.openPicker("date", "time")
            onSelectRandomDate: page.openPicker("random", "date")
            onSelectRandomTime: page.openPicker("random", "time")
            onBack: page.showResult = false
            onSave: tags => page.save(tags)
            NumberAnimation on opacity { from: 0; to: 1; duration: 300 }
        }
    }

    Loader {
        id: pickerLoader
        active: false
        sourceComponent: DateTimePicker {
            objectName: "dateTimePicker"
            parent: Overlay.overlay
            onPicked: dateTime => page.applyPick(dateTime)
        }
    }

    Loader {
        id: deleteLoader
        active: false
        sourceComponent: deleteComponent
    }

    Component {
        id: deleteComponent
        ConfirmDialog {
            objectName: "deleteDialog"
            text: "确定要删除吗？"
            onConfirmed: page.remove()
        }
    }

    UnsavedGuard {
        id: leaveGuard
        unsaved: page.unsaved
    }
}
