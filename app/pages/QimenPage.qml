import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The screen of one QiMen chart: the input for a new chart, the nine palaces for a stored
// record or after "开始起卦".
ChartPage {
    id: page
    objectName: "qimenPage"

    title: "奇门遁甲"
    list: AppContainer.qimenList
    draft: AppContainer.qimenCreate
    deleteOnDemand: true
    // Built on first use: a chart that is only looked at never pays for it.
    readonly property var picker: pickerLoader.item

    // A new chart holds work once a moment was set or the chart was cast; a stored one
    // once the draft or the tags being typed differ from the record.
    unsaved: {
        const d = draft
        const same = leaveGuard.same
        if (record === null)
            return showingChart || d.date !== undefined || d.randomDate !== undefined
        const tags = panel ? panel.tagField.enteredTags : d.tags
        return !same(d.date, record.date) || !same(d.randomDate, record.randomDate)
            || !same(d.question || "", record.question || "") || !same(d.summary || "", record.summary || "")
            || !same(tags, record.tags || [])
    }

    // A palace's reading is about this chart: it goes as the screen is left.
    StackView.onDeactivating: Messages.dismiss("qimenReading")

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

    function save(tags) {
        if (saving)
            return
        draft.setTags(tags)
        let value = draft.draft
        if (record !== null)
            value = value.copyWith({ id: record.id })
        store(value)
    }

    inputComponent: QimenInput {
        objectName: "qimenInput"
        draft: page.draft
        onSelectDate: page.openPicker("date", "date")
        onSelectTime: page.openPicker("date", "time")
        onStart: page.showingChart = true
        NumberAnimation on opacity { from: 0; to: 1; duration: 300 }
    }

    chartComponent: QimenPanel {
        objectName: "qimenPanel"
        draft: page.draft
        hasRecord: page.record !== null
        onSelectDate: page.openPicker("date", "date")
        onSelectTime: page.openPicker("date", "time")
        onSelectRandomDate: page.openPicker("random", "date")
        onSelectRandomTime: page.openPicker("random", "time")
        onBack: page.showingChart = false
        onSave: tags => page.save(tags)
        NumberAnimation on opacity { from: 0; to: 1; duration: 300 }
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
}
