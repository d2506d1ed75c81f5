import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The chart view of a BaZi draft: the chart table, the stars, the luck card, notes and tags,
// and the "返回"/"保存" buttons.
Flickable {
    id: panel

    required property BaziCreate draft
    property bool hasRecord: false

    signal selectDateTime()
    signal back()
    signal save(var tags)

    readonly property var chart: draft.chart

    // "保存" and Ctrl+S: the chart with the tags being typed.
    function trySave() {
        save(tags.enteredTags)
    }
    readonly property var pillars: chart.valid ? chart.pillars : []
    readonly property bool dark: Material.theme === Material.Dark
    readonly property color redText: Theme.red(dark)
    // The birth line names the corrected moment "真太阳时".
    readonly property string birthText: {
        if (!chart.valid)
            return chart.error || ""
        const line = chart.birthLine
        const solar = chart.solarMoment || ""
        return solar === "" ? line : line.slice(0, line.length - solar.length) + "真太阳时 " + solar
    }
    readonly property string placeText: draft.isSolar && draft.region !== undefined && draft.longitude !== undefined
                                        ? RegionData.placeOf(draft.region, draft.longitude) : ""
    // The date when the view was first shown; a double tap on the birth line brings it back.
    // Kept as text: a value read from `draft.date` would keep following the draft.
    property string initialDate
    property bool initialHourUnknown
    readonly property alias tagField: tags

    Component.onCompleted: {
        initialDate = (draft.date !== undefined ? draft.date : ChineseCalendar.now()).text
        initialHourUnknown = draft.hourUnknown
    }
    // The screen leaves a look at one hour and the late-zi view behind when it goes: both are
    // its own, and the draft outlives it (an export from the list would draw them).
    Component.onDestruction: {
        if (!draft)
            return
        draft.lookHour = -1
        draft.closeLateZiView()
    }

    // The keyboard's focus is kept in view: Tab from the luck tabs to the year rows, the hour
    // chips or the notes would otherwise walk below the window's edge unseen.
    Connections {
        target: panel.Window.window
        function onActiveFocusItemChanged() { Keyboard.reveal(panel, panel.Window.activeFocusItem) }
    }

    contentWidth: width
    contentHeight: column.implicitHeight + 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    // The unknown hour's pillar is null: every part of it shows "—".
    readonly property string unknown: "—"
    function pillarField(i, key) {
        if (pillars.length <= i)
            return ""
        return pillars[i] === null ? unknown : pillars[i][key]
    }
    function hiddenField(i, key) {
        if (pillars.length <= i)
            return ""
        return pillars[i] === null ? unknown : pillars[i][key].join("")
    }

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: Math.min(panel.width - 32, 900)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12

        QuorCard {
            Layout.fillWidth: true
            margin: 0
            inset: 12

            ColumnLayout {
                width: parent.width
                spacing: 6

                // A tap, Enter or Space opens the picker; a double tap brings back the date
                // the view was opened with.
                TapLabel {
                    id: birthLine
                    objectName: "birthLine"
                    Layout.fillWidth: true
                    text: panel.birthText
                    wrapMode: Text.Wrap
                    onTapped: panel.selectDateTime()
                    onDoubleTapped: panel.draft.setDate(panel.initialDate)
                }

                // Where the correction comes from: the place, its longitude and the minutes
                // (with the equation of time when the setting adds it).
                Label {
                    objectName: "placeLine"
                    Layout.fillWidth: true
                    visible: text !== ""
                    wrapMode: Text.Wrap
                    text: {
                        // No-break spaces: a narrow window must not part "+16 分 25 秒".
                        const solar = panel.chart.valid ? (panel.chart.solarLine || "").replace(/ /g, "\u00a0") : ""
                        if (solar === "")
                            return ""
                        return panel.placeText !== "" ? "出生地址：" + panel.placeText + "（" + solar + "）" : solar
                    }
                }

                SummerTimeNote { draft: panel.draft }

                // A pillar boundary within minutes of the moment: one line, and a tap (or
                // Enter) shows the chart on the other side; the record changes only on save.
                ItemDelegate {
                    id: boundaryNote
                    objectName: "boundaryNote"
                    // The late-zi reading has a line of its own (below); in that reading the
                    // app's own boundaries are not shown.
                    readonly property var boundary: panel.chart.valid && panel.chart.boundaries && !panel.chart.lateZi
                                                    && panel.chart.boundaries.length > 0
                                                    && panel.chart.boundaries[0].kind !== "lateZi"
                                                    ? panel.chart.boundaries[0] : null
                    visible: boundary !== null
                    Layout.fillWidth: true
                    leftPadding: 0
                    rightPadding: 0
                    topPadding: 4
                    bottomPadding: 4
                    // As tall as its line: the style's delegate height left a blank band below.
                    implicitHeight: implicitContentHeight + topPadding + bottomPadding
                    icon.source: ""
                    contentItem: Label {
                        text: boundaryNote.boundary ? boundaryNote.boundary.note : ""
                        wrapMode: Text.Wrap
                        color: Material.theme === Material.Dark ? "#d1c4e9" : "#5e35b1"
                        font.underline: boundaryNote.visualFocus || boundaryNote.hovered
                    }
                    onClicked: panel.draft.openBoundaryTwin(0)
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }

                // 23:00–23:59: the 夜子时 school keeps the civil date's day pillar. A tap opens
                // that reading as a view (not saved); in it this line is a marked banner that
                // leads back.
                ItemDelegate {
                    id: lateZiNote
                    objectName: "lateZiNote"
                    readonly property int index: panel.chart.valid && panel.chart.boundaries
                                                 ? panel.chart.boundaries.findIndex(b => b.kind === "lateZi") : -1
                    readonly property bool reading: panel.chart.valid && panel.chart.lateZi === true
                    visible: index >= 0
                    Layout.fillWidth: true
                    leftPadding: reading ? 10 : 0
                    rightPadding: reading ? 10 : 0
                    topPadding: reading ? 8 : 4
                    bottomPadding: reading ? 8 : 4
                    icon.source: ""
                    Accessible.name: contentItem.text
                    background: Rectangle {
                        radius: 6
                        color: lateZiNote.reading ? Theme.chip(panel.dark) : "transparent"
                        border.width: lateZiNote.visualFocus ? 2 : 0
                        border.color: Theme.focusRing(panel.dark)
                    }
                    contentItem: Label {
                        text: lateZiNote.index >= 0 ? panel.chart.boundaries[lateZiNote.index].note : ""
                        wrapMode: Text.Wrap
                        font.bold: lateZiNote.reading
                        color: lateZiNote.reading ? panel.Material.foreground
                                                  : panel.dark ? "#d1c4e9" : "#5e35b1"
                        font.underline: lateZiNote.visualFocus || lateZiNote.hovered
                    }
                    onClicked: panel.draft.openBoundaryTwin(index)
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                }

                Label {
                    objectName: "dayJieNote"
                    Layout.fillWidth: true
                    visible: text !== ""
                    wrapMode: Text.Wrap
                    color: Material.theme === Material.Dark ? "#d1c4e9" : "#5e35b1"
                    text: panel.chart.valid && panel.chart.dayJieNote ? panel.chart.dayJieNote : ""
                }

                HourStrip {
                    id: hourStrip
                    objectName: "hourStrip"
                    Layout.fillWidth: true
                    visible: panel.chart.valid === true
                    hourUnknown: panel.chart.hourUnknown === true
                    choices: hourUnknown ? panel.chart.hourChoices : []
                    picked: panel.draft.lookHour
                    onPick: hour => panel.draft.lookHour = hour
                    onSwitched: on => panel.draft.setHourUnknown(on)
                }

                // A look at one hour is the screen's alone: it says so, and how to go back.
                Label {
                    objectName: "lookNote"
                    Layout.fillWidth: true
                    visible: text !== ""
                    wrapMode: Text.Wrap
                    font.bold: true
                    color: Theme.accent(panel.dark)
                    text: panel.chart.valid && panel.chart.look
                          ? panel.chart.look + "（" + panel.chart.hourChoices[panel.chart.lookHour].range
                            + "）的命盘，仅供查看，不改记录；再点一次或点“不详”返回"
                          : ""
                }

                ChartRow {
                    objectName: "stemGodRow"
                    bold: true
                    texts: [panel.pillarField(0, "stemGod"), panel.pillarField(1, "stemGod"),
                            panel.draft.gender === Gender.Male ? "男" : "女", panel.pillarField(3, "stemGod")]
                    colors: [panel.redText, panel.redText, undefined, panel.pillars[3] === null ? undefined : panel.redText]
                    large: true
                }
                ChartRow {
                    objectName: "stemRow"
                    bold: true
                    large: true
                    texts: [0, 1, 2, 3].map(i => panel.pillarField(i, "stem"))
                }
                ChartRow {
                    objectName: "branchRow"
                    bold: true
                    large: true
                    texts: [0, 1, 2, 3].map(i => panel.pillarField(i, "branch"))
                }
                ChartRow {
                    objectName: "branchGodRow"
                    bold: true
                    large: true
                    texts: [0, 1, 2, 3].map(i => panel.pillarField(i, "branchGod"))
                }

                Item { Layout.preferredHeight: 6 }

                ChartRow {
                    objectName: "palaceRow"
                    fit: true
                    texts: panel.chart.valid
                           ? ["命宫:" + (panel.chart.mingGong || panel.unknown), "胎元:" + panel.chart.taiYuan,
                              "旬空-" + panel.chart.dayVoid, panel.chart.wuxing]
                           : ["", "", "", ""]
                }
                ChartRow {
                    objectName: "nayinRow"
                    fit: true
                    texts: [0, 1, 2, 3].map(i => panel.pillars[i] === null ? panel.unknown
                                                : panel.pillarField(i, "nayin") + "-" + panel.pillarField(i, "stage"))
                }
                ChartRow {
                    objectName: "hiddenRow"
                    texts: [0, 1, 2, 3].map(i => panel.hiddenField(i, "hiddenStems"))
                }
                ChartRow {
                    objectName: "hiddenGodRow"
                    texts: [0, 1, 2, 3].map(i => panel.hiddenField(i, "hiddenGods"))
                }

                Item { Layout.preferredHeight: 6 }

                Repeater {
                    objectName: "starRows"
                    // Rows of four, the last holding the remainder.
                    model: panel.chart.valid ? Math.ceil(panel.chart.stars.length / 4) : 0
                    delegate: ChartRow {
                        required property int index
                        fit: true
                        cells: 4
                        texts: panel.chart.stars.slice(index * 4, index * 4 + 4)
                    }
                }

                Item { Layout.preferredHeight: 6 }

                LuckCard {
                    objectName: "luckCard"
                    Layout.fillWidth: true
                    luck: panel.chart.valid ? panel.chart.luck : null
                    redText: panel.redText
                    draft: panel.draft
                }
            }
        }

        QuorCard {
            Layout.fillWidth: true
            margin: 0
            inset: 12

            ColumnLayout {
                width: parent.width
                spacing: 12

                TextArea {
                    id: summary
                    objectName: "summaryField"
                    Layout.fillWidth: true
                    placeholderText: "输入背景、断语、反馈等"
                    placeholderTextColor: Theme.hint(panel.dark)
                    wrapMode: TextEdit.Wrap
                    // Tab (or Ctrl+Tab) leaves the notes instead of typing a tab.
                    Keys.onPressed: event => {
                        if (event.key === Qt.Key_Tab || event.key === Qt.Key_Backtab) {
                            const forward = event.key === Qt.Key_Tab && !(event.modifiers & Qt.ShiftModifier)
                            summary.nextItemInFocusChain(forward).forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                            event.accepted = true
                        }
                    }
                    text: panel.draft.summary !== undefined ? panel.draft.summary : ""
                    onTextChanged: if (text !== (panel.draft.summary || "")) panel.draft.setSummary(text)
                }
                TagField {
                    id: tags
                    objectName: "tagField"
                    Layout.fillWidth: true
                    tags: panel.draft.tags
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 16
            Button {
                objectName: "backButton"
                visible: !panel.hasRecord
                text: "返回"
                Layout.preferredWidth: 140
                onClicked: panel.back()
            }
            PrimaryButton {
                objectName: "saveButton"
                text: "保存"
                Layout.preferredWidth: 140
                onClicked: panel.trySave()
            }
        }
        Item { Layout.preferredHeight: 8 }
    }
}
