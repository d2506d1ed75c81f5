import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The screen of one BaZi chart: the input form for a new chart, the chart itself for a
// stored record or after "开始排盘".
ChartPage {
    id: page
    objectName: "baziPage"

    title: "岱霖八字"
    list: AppContainer.baziList
    draft: AppContainer.baziCreate
    barName: personName
    barNameShown: showingChart
    readonly property alias dateTimePicker: dateTimePicker
    readonly property string personName: draft.name !== undefined ? draft.name.trim() : ""

    // The date a new chart was opened with (a span found by 四柱反查), as text: it is not the
    // user's work until changed. (A held date object would follow the draft's.)
    property string givenDate: ""

    // A new chart holds work once something was entered or the chart was cast; a stored one
    // once the draft or the tags being typed differ from the record.
    unsaved: {
        const d = draft
        const same = leaveGuard.same
        if (record === null)
            return showingChart || personName !== "" || (d.date !== undefined && d.date.text !== givenDate)
        const tags = panel ? panel.tagField.enteredTags : d.tags
        return !same(d.name, record.name) || d.gender !== record.gender || !same(d.date, record.date)
            || d.isLunar !== record.isLunar || d.isSolar !== record.isSolar || !same(d.region, record.region)
            || !same(d.longitude, record.longitude) || !same(d.summary || "", record.summary || "")
            || !same(tags, record.tags || []) || d.hourUnknown !== record.hourUnknown
    }

    // Without the birth hour only the day is picked; the clock time stays as it was, for the
    // switch turned off again.
    function selectDateTime() {
        const current = draft.date !== undefined ? draft.date : ChineseCalendar.now()
        dateTimePicker.parts = draft.hourUnknown ? "date" : "dateTime"
        dateTimePicker.openAt(current, draft.isLunar)
    }

    function save(tags) {
        if (saving)
            return
        draft.setTags(tags)
        // A date changed on this screen gets its own pillars, so the list never shows
        // the pillars of an older date.
        if (draft.date !== undefined && panel && (draft.date.text !== panel.initialDate
                                                  || draft.hourUnknown !== panel.initialHourUnknown))
            draft.setSiZhu(draft.siZhuOfDate())
        let value = draft.draft
        if (record !== null)
            value = value.copyWith({ id: record.id })
        store(value)
    }

    inputComponent: BaziInput {
        objectName: "baziInput"
        draft: page.draft
        onSelectDateTime: page.selectDateTime()
        onStarted: page.showingChart = true
    }

    chartComponent: BaziPanel {
        objectName: "baziPanel"
        draft: page.draft
        hasRecord: page.record !== null
        onSelectDateTime: page.selectDateTime()
        onBack: page.showingChart = false
        onSave: tags => page.save(tags)
    }

    DateTimePicker {
        id: dateTimePicker
        objectName: "dateTimePicker"
        parent: Overlay.overlay
        lunarOffered: true
        onPicked: (dateTime, lunar) => page.draft.setDateAndLunar(dateTime, lunar)
    }
}
