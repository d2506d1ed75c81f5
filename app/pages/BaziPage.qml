import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The screen of one BaZi chart: the input form for a new chart, the chart itself for a
// stored record or after "开始排盘".
Page {
    id: page
    objectName: "baziPage"

    // The stored record the page was opened with, or null for a new chart.
    property var record: null
    property bool showingChart: record !== null
    readonly property BaziCreate draft: AppContainer.baziCreate
    readonly property alias dateTimePicker: dateTimePicker
    readonly property alias deleteDialog: deleteDialog
    readonly property alias leaveGuard: leaveGuard
    // Ctrl+S and the app bar's save button work while the chart shows.
    readonly property bool canSave: showingChart && panelLoader.item !== null
    readonly property string personName: draft.name !== undefined ? draft.name.trim() : ""

    // A new chart holds work once something was entered or the chart was cast; a stored one
    // once the draft or the tags being typed differ from the record.
    readonly property bool unsaved: {
        const d = draft
        const same = leaveGuard.same
        if (record === null)
            return showingChart || personName !== "" || d.date !== undefined
        const tags = panelLoader.item ? panelLoader.item.tagField.enteredTags : d.tags
        return !same(d.name, record.name) || d.gender !== record.gender || !same(d.date, record.date)
            || d.isLunar !== record.isLunar || d.isSolar !== record.isSolar || !same(d.region, record.region)
            || !same(d.longitude, record.longitude) || !same(d.summary || "", record.summary || "")
            || !same(tags, record.tags || [])
    }

    function saveNow() {
        if (panelLoader.item)
            save(panelLoader.item.tagField.enteredTags)
    }

    function selectDateTime() {
        const current = draft.date !== undefined ? draft.date : ChineseCalendar.now()
        dateTimePicker.openAt(current, draft.isLunar)
    }

    function save(tags) {
        if (saver.saving)
            return
        draft.setTags(tags)
        // A date changed on this screen gets its own pillars, so the list never shows
        // the pillars of an older date.
        if (draft.date !== undefined && panelLoader.item
                && draft.date.text !== panelLoader.item.initialDate)
            draft.setSiZhu(ChineseCalendar.siZhu(draft.date))
        let value = draft.draft
        if (record !== null)
            value = value.copyWith({ id: record.id })
        saver.save(value)
    }

    // The page closes only once the record is stored.
    RecordSaver {
        id: saver
        list: AppContainer.baziList
        onDone: {
            page.draft.reset()
            Router.pop()
        }
    }

    // A date the draft refused (invalid or out of range) is said, never dropped silently.
    Connections {
        target: page.draft
        function onDateRefused(message) { Messages.show(message, 2000, true) }
    }

    function remove() {
        AppContainer.baziList.remove(record)
        Router.pop()
    }

    header: ChartPageBar {
        title: "岱霖八字"
        name: page.personName
        nameShown: page.showingChart
        canSave: page.canSave
        canDelete: page.record !== null
        onSaveClicked: page.saveNow()
        onDeleteClicked: deleteDialog.open()
    }

    Loader {
        id: inputLoader
        anchors.fill: parent
        active: !page.showingChart
        sourceComponent: BaziInput {
            objectName: "baziInput"
            draft: page.draft
            onSelectDateTime: page.selectDateTime()
            onStarted: page.showingChart = true
        }
    }

    Loader {
        id: panelLoader
        anchors.fill: parent
        active: page.showingChart
        sourceComponent: BaziPanel {
            objectName: "baziPanel"
            draft: page.draft
            hasRecord: page.record !== null
            onSelectDateTime: page.selectDateTime()
            onBack: page.showingChart = false
            onSave: tags => page.save(tags)
        }
    }

    DateTimePicker {
        id: dateTimePicker
        objectName: "dateTimePicker"
        parent: Overlay.overlay
        onPicked: (dateTime, lunar) => page.draft.setDateAndLunar(dateTime, lunar)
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
