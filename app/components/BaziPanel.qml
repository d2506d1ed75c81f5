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
    readonly property var pillars: chart.valid ? chart.pillars : []
    readonly property color redText: Material.theme === Material.Dark ? "#ff8a80" : "#d32f2f"
    // The date when the view was first shown; a double tap on the birth line brings it back.
    property var initialDate
    readonly property alias tagField: tags

    Component.onCompleted: initialDate = draft.date !== undefined ? draft.date : new Date()

    contentWidth: width
    contentHeight: column.implicitHeight + 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    function pillarField(i, key) {
        return pillars.length > i ? pillars[i][key] : ""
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

                Label {
                    id: birthLine
                    objectName: "birthLine"
                    Layout.fillWidth: true
                    text: panel.chart.valid ? panel.chart.birthLine : ""
                    wrapMode: Text.Wrap
                    // A single tap waits out the double-tap interval, so a double tap only
                    // restores the date and does not also open the picker.
                    MouseArea {
                        property bool doubleTapped: false
                        anchors.fill: parent
                        onPressed: doubleTapped = false
                        onClicked: if (!doubleTapped) singleTap.restart()
                        onDoubleClicked: {
                            singleTap.stop()
                            doubleTapped = true
                            panel.draft.setDate(panel.initialDate)
                        }
                    }
                    Timer {
                        id: singleTap
                        interval: Qt.styleHints.mouseDoubleClickInterval
                        onTriggered: panel.selectDateTime()
                    }
                }

                // A pillar boundary within minutes of the moment: one line, and a tap (or
                // Enter) shows the chart on the other side; the record changes only on save.
                ItemDelegate {
                    id: boundaryNote
                    objectName: "boundaryNote"
                    readonly property var boundary: panel.chart.valid && panel.chart.boundaries
                                                    && panel.chart.boundaries.length > 0
                                                    ? panel.chart.boundaries[0] : null
                    visible: boundary !== null
                    Layout.fillWidth: true
                    leftPadding: 0
                    rightPadding: 0
                    topPadding: 4
                    bottomPadding: 4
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

                ChartRow {
                    objectName: "stemGodRow"
                    bold: true
                    texts: [panel.pillarField(0, "stemGod"), panel.pillarField(1, "stemGod"),
                            panel.draft.gender === 1 ? "男" : "女", panel.pillarField(3, "stemGod")]
                    colors: [panel.redText, panel.redText, undefined, panel.redText]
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
                           ? ["命宫:" + panel.chart.mingGong, "胎元:" + panel.chart.taiYuan,
                              "旬空-" + panel.chart.dayVoid, panel.chart.wuxing]
                           : ["", "", "", ""]
                }
                ChartRow {
                    objectName: "nayinRow"
                    fit: true
                    texts: [0, 1, 2, 3].map(i => panel.pillarField(i, "nayin") + "-" + panel.pillarField(i, "stage"))
                }
                ChartRow {
                    objectName: "hiddenRow"
                    texts: [0, 1, 2, 3].map(i => (panel.pillars.length > i ? panel.pillars[i].hiddenStems.join("") : ""))
                }
                ChartRow {
                    objectName: "hiddenGodRow"
                    texts: [0, 1, 2, 3].map(i => (panel.pillars.length > i ? panel.pillars[i].hiddenGods.join("") : ""))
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
                    wrapMode: TextEdit.Wrap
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
            Button {
                objectName: "saveButton"
                text: "保存"
                highlighted: true
                Layout.preferredWidth: 140
                onClicked: panel.save(tags.tags)
            }
        }
        Item { Layout.preferredHeight: 8 }
    }
}
