import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The chart of one divination: the date line, the question, the stars, the line table,
// then the summary and tags, and "返回"/"保存".
Flickable {
    id: panel

    property var lines: []
    // Which lines were cast; the others were read as 少阴, and the chart says which.
    property var cast: [true, true, true, true, true, true]
    readonly property var uncastLabels: {
        const labels = LiuyaoCharts.labels()
        return labels.filter((label, i) => cast !== undefined && cast !== null && cast[i] === false)
    }
    property var date: undefined
    property string monthText: ""
    property string dayText: ""
    property var record: null

    signal back()
    signal save(var values)

    readonly property var chart: LiuyaoCharts.chart(lines, date, monthText, dayText)
    readonly property bool hasChanged: chart.found && chart.changed !== null
    readonly property color redText: Material.theme === Material.Dark ? "#ff8a80" : "#d32f2f"
    readonly property color greyText: Material.theme === Material.Dark ? "#b0b0b0" : "#616161"
    readonly property real lineWidth: Math.min(100, (width - 40) / 13)
    readonly property alias questionField: question
    // The question as typed: the copied text names it before it is saved.
    readonly property string sheetTitle: question.text
    readonly property alias summaryField: summary
    readonly property alias tagField: tags
    property string questionError: ""

    contentWidth: width
    contentHeight: column.implicitHeight + 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    function trySave() {
        questionError = question.text.length === 0 ? "卦题不能为空" : ""
        // Saving from far down the chart (Ctrl+S) brings the refused question into sight.
        if (questionError !== "")
            Keyboard.focusInView(panel, question)
        if (questionError !== "" || !chart.found)
            return
        save({
            question: question.text,
            zhuaGua: chart.main.name,
            bianGua: chart.changed !== null ? chart.changed.name : null,
            tags: tags.enteredTags,
            summary: summary.text
        })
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
                spacing: 0
                Label {
                    objectName: "dateLine"
                    Layout.fillWidth: true
                    text: panel.chart.dateLine || ""
                    font.pixelSize: 16
                    font.weight: Font.Medium
                    wrapMode: Text.Wrap
                }
                TextArea {
                    id: question
                    objectName: "questionField"
                    Layout.fillWidth: true
                    placeholderText: "此处输入卦题，不能为空"
                    wrapMode: TextEdit.Wrap
                    text: panel.record !== null ? panel.record.question : ""
                    onTextChanged: if (text.length > 0) panel.questionError = ""
                }
                ErrorText { objectName: "questionError"; text: panel.questionError }
                Item { Layout.preferredHeight: 16 }
                Flow {
                    objectName: "starLine"
                    Layout.fillWidth: true
                    // Flow has one spacing for both directions: 5 between rows, and each
                    // piece pads itself to 16 between neighbours.
                    spacing: 5
                    Repeater {
                        model: panel.chart.stars || []
                        delegate: Label {
                            required property string modelData
                            text: modelData
                            rightPadding: 11
                        }
                    }
                }
                Item { Layout.preferredHeight: 8 }
                Label {
                    objectName: "uncastNote"
                    Layout.fillWidth: true
                    Layout.bottomMargin: 8
                    visible: panel.uncastLabels.length > 0
                    text: "未定的爻按少阴计：" + panel.uncastLabels.join("、")
                    color: Theme.hint(panel.Material.theme === Material.Dark)
                    wrapMode: Text.Wrap
                }
                GridLayout {
                    id: table
                    objectName: "lineTable"
                    Layout.alignment: Qt.AlignHCenter
                    columns: 4
                    columnSpacing: 8
                    rowSpacing: 2

                    Item { Layout.row: 0; Layout.column: 0; Layout.preferredWidth: 1 }
                    Label {
                        objectName: "headerMain"
                        Layout.row: 0; Layout.column: 2
                        text: panel.chart.headerMain || ""
                        color: panel.redText
                        font.bold: true
                    }
                    Label {
                        objectName: "headerChanged"
                        Layout.row: 0; Layout.column: 3
                        text: panel.chart.headerChanged || ""
                        color: panel.redText
                        font.bold: true
                    }
                    Label {
                        objectName: "mainTitle"
                        Layout.row: 1; Layout.column: 2
                        text: panel.chart.found ? panel.chart.main.title : ""
                        font.bold: true
                    }
                    Label {
                        objectName: "changedTitle"
                        Layout.row: 1; Layout.column: 3
                        Layout.maximumWidth: panel.lineWidth + 140
                        visible: panel.hasChanged
                        text: panel.hasChanged ? panel.chart.changed.title : " "
                        font.bold: true
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 8
                        horizontalAlignment: Text.AlignLeft
                    }

                    Repeater {
                        model: 6
                        delegate: Label {
                            required property int index
                            objectName: "spirit" + index
                            Layout.row: 2 + index; Layout.column: 0
                            Layout.alignment: Qt.AlignVCenter
                            text: panel.chart.found ? panel.chart.rows[index].spirit : ""
                        }
                    }
                    Repeater {
                        model: 6
                        delegate: Label {
                            required property int index
                            objectName: "hidden" + index
                            Layout.row: 2 + index; Layout.column: 1
                            Layout.preferredWidth: 70
                            Layout.alignment: Qt.AlignVCenter
                            horizontalAlignment: Text.AlignHCenter
                            color: panel.greyText
                            text: panel.chart.found ? panel.chart.rows[index].hidden : ""
                        }
                    }
                    Repeater {
                        model: 6
                        delegate: RowLayout {
                            id: mainCell
                            required property int index
                            readonly property var row: panel.chart.found ? panel.chart.rows[index] : null
                            objectName: "mainCell" + index
                            Layout.row: 2 + index; Layout.column: 2
                            Layout.alignment: Qt.AlignVCenter
                            spacing: 5
                            visible: row !== null
                            Label { objectName: "mainText"; text: mainCell.row ? mainCell.row.main : "" }
                            Yao {
                                yaoType: panel.lines[mainCell.index] || "shaoyin"
                                hideMark: true
                                readOnly: true
                                yaoWidth: panel.lineWidth
                            }
                            Label {
                                objectName: "mark"
                                Layout.preferredWidth: 16
                                text: mainCell.row ? mainCell.row.mark : ""
                            }
                            Label {
                                objectName: "move"
                                Layout.preferredWidth: 30
                                font.pixelSize: 14
                                text: mainCell.row && mainCell.row.move !== "" ? mainCell.row.move + "→" : ""
                            }
                        }
                    }
                    Repeater {
                        model: 6
                        delegate: RowLayout {
                            id: changedCell
                            required property int index
                            objectName: "changedCell" + index
                            Layout.row: 2 + index; Layout.column: 3
                            Layout.alignment: Qt.AlignVCenter
                            spacing: 5
                            visible: panel.hasChanged
                            Yao {
                                yaoType: panel.hasChanged ? panel.chart.changedLines[changedCell.index] : "shaoyin"
                                hideMark: true
                                readOnly: true
                                yaoWidth: panel.lineWidth
                            }
                            Label {
                                objectName: "changedText"
                                text: panel.hasChanged ? panel.chart.rows[changedCell.index].changed : ""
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
                spacing: 16
                TextArea {
                    id: summary
                    objectName: "summaryField"
                    Layout.fillWidth: true
                    placeholderText: "输入背景、断语、反馈等"
                    wrapMode: TextEdit.Wrap
                    text: panel.record !== null && panel.record.summary !== undefined ? panel.record.summary : ""
                }
                TagField {
                    id: tags
                    objectName: "tagField"
                    Layout.fillWidth: true
                    tags: panel.record !== null && panel.record.tags !== undefined ? panel.record.tags : []
                }
            }
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 4
            spacing: 40
            Button {
                objectName: "backButton"
                visible: panel.record === null
                text: "返回"
                Layout.preferredWidth: 120
                onClicked: panel.back()
            }
            PrimaryButton {
                objectName: "saveButton"
                text: "保存"
                Layout.preferredWidth: 120
                onClicked: panel.trySave()
            }
        }
    }
}
