import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The QiMen chart view: question, moments and pillars, the duty line, the nine palaces,
// notes and tags, "返回"/"保存".
Flickable {
    id: panel

    required property QimenCreate draft
    property bool hasRecord: false

    signal selectDate()
    signal selectTime()
    signal selectRandomDate()
    signal selectRandomTime()
    signal back()
    signal save(var tags)

    readonly property var chart: draft.chart
    readonly property var currentDate: draft.date !== undefined ? draft.date : ChineseCalendar.now()
    readonly property bool hasRandom: draft.randomDate !== undefined
    // Kept (as text) when the view is first shown; a double tap brings them back.
    property string initialDate
    property string initialRandomDate
    property string questionError: ""
    readonly property alias tagField: tags
    readonly property alias grid: grid

    Component.onCompleted: {
        initialDate = currentDate.text
        initialRandomDate = hasRandom ? draft.randomDate.text : ""
        grid.built = true
    }
    // A palace's reading goes with the chart (back to the input as well).
    Component.onDestruction: Messages.dismiss("qimenReading")

    contentWidth: width
    contentHeight: column.implicitHeight + 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    function validate() {
        questionError = questionField.text.length === 0 ? "卦题不能为空" : ""
        // Saving from far down the chart (Ctrl+S) brings the refused question into sight.
        if (questionError !== "")
            Keyboard.focusInView(panel, questionField)
        return questionError === ""
    }

    function trySave() {
        if (!validate())
            return false
        save(tags.enteredTags)
        return true
    }

    function restoreRandom() {
        if (initialRandomDate !== "")
            draft.setRandomDate(initialRandomDate)
    }

    function cellOf(name, palace) {
        return chart.valid ? chart[name][palace] : ""
    }

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: Math.min(panel.width - 32, 720)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 12

        QuorCard {
            Layout.fillWidth: true
            margin: 0
            inset: 12

            ColumnLayout {
                width: parent.width
                spacing: 8

                TextField {
                    id: questionField
                    objectName: "questionField"
                    Layout.fillWidth: true
                    placeholderText: "此处输入卦题，不能为空"
                    text: panel.draft.question !== undefined ? panel.draft.question : ""
                    selectByMouse: true
                    onTextEdited: {
                        panel.draft.setQuestion(text)
                        if (text.length > 0)
                            panel.questionError = ""
                    }
                }
                ErrorText { objectName: "questionError"; text: panel.questionError }

                RowLayout {
                    objectName: "randomRow"
                    visible: panel.hasRandom
                    spacing: 8
                    Label { text: "随机时间：" }
                    TapLabel {
                        objectName: "randomDateText"
                        text: panel.hasRandom ? panel.draft.randomDate.dayText : ""
                        font.underline: true
                        onTapped: panel.selectRandomDate()
                        onDoubleTapped: panel.restoreRandom()
                    }
                    TapLabel {
                        objectName: "randomTimeText"
                        text: panel.hasRandom ? panel.draft.randomDate.minuteText.slice(11) : ""
                        font.underline: true
                        onTapped: panel.selectRandomTime()
                        onDoubleTapped: panel.restoreRandom()
                    }
                }

                RowLayout {
                    spacing: 8
                    Layout.fillWidth: true
                    TapLabel {
                        objectName: "dateText"
                        text: panel.currentDate.dayText
                        font.underline: true
                        onTapped: panel.selectDate()
                        onDoubleTapped: panel.draft.setDate(panel.initialDate)
                    }
                    TapLabel {
                        objectName: "timeText"
                        text: panel.currentDate.minuteText.slice(11)
                        font.underline: true
                        onTapped: panel.selectTime()
                        onDoubleTapped: panel.draft.setDate(panel.initialDate)
                    }
                    Label {
                        objectName: "pillarsText"
                        Layout.fillWidth: true
                        text: panel.chart.valid ? panel.chart.pillars : ""
                        font.bold: true
                        elide: Text.ElideRight
                    }
                }

                Label {
                    objectName: "dutyLine"
                    Layout.fillWidth: true
                    text: panel.chart.valid
                          ? "值符:" + panel.chart.dutyStar + "  值使:" + panel.chart.dutyDoor
                            + "   日空:" + panel.chart.dayVoid + "  时空:" + panel.chart.hourVoid
                            + "  驿马:" + panel.chart.horse
                          : ""
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 8
                    font.pixelSize: 16
                    Layout.preferredHeight: 24
                    verticalAlignment: Text.AlignVCenter
                }

                Rectangle {
                    id: gridFrame
                    Layout.fillWidth: true
                    Layout.preferredHeight: width
                    color: "transparent"
                    border.width: 1
                    border.color: panel.Material.theme === Material.Dark ? "#757575" : "#9e9e9e"

                    Grid {
                        id: grid
                        objectName: "palaceGrid"
                        anchors.fill: parent
                        anchors.margins: 4
                        columns: 3
                        readonly property real cellSize: Math.floor(width / 3)
                        // The palaces are built once the layouts have given the grid its
                        // width, so that their texts are laid out once, at their final size.
                        property bool built: false

                        Repeater {
                            model: grid.built ? [4, 9, 2, 3, 5, 7, 8, 1, 6] : []
                            QimenGridItem {
                                required property int modelData
                                objectName: "palace" + modelData
                                palace: modelData
                                width: grid.cellSize
                                height: grid.cellSize
                                earthStem: panel.cellOf("earth", modelData)
                                heavenStem: panel.cellOf("heaven", modelData)
                                door: panel.cellOf("doors", modelData)
                                spirit: panel.cellOf("spirits", modelData)
                                star: panel.cellOf("stars", modelData)
                                mark: panel.cellOf("marks", modelData)
                                dutyStar: panel.chart.valid ? panel.chart.dutyStar : ""
                                dutyDoor: panel.chart.valid ? panel.chart.dutyDoor : ""
                                dunJu: panel.chart.valid ? panel.chart.dunJu : ""
                                dayStem: panel.chart.valid ? panel.chart.dayStem : ""
                                hourStem: panel.chart.valid ? panel.chart.hourStem : ""
                            }
                        }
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
            // Only a new chart goes back to its input; a raised button's shadow layer is
            // costly enough to build only where it shows.
            Loader {
                active: !panel.hasRecord
                visible: active
                Layout.preferredWidth: 140
                sourceComponent: Button {
                    objectName: "backButton"
                    text: "返回"
                    onClicked: panel.back()
                }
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
