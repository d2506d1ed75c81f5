import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// One palace of the QiMen chart: spirit and marks, star and heaven stem(s), door and earth
// stem(s). Tapping a heaven stem or the earth stem shows the readings of the palace.
Rectangle {
    id: cell

    required property int palace
    property string earthStem: ""
    property string heavenStem: ""
    property string door: ""
    property string spirit: ""
    property string star: ""
    // "〇", "🐴", "〇🐴" or "" (the hour-void and horse palaces of the real moment).
    property string mark: ""
    property string dutyStar: ""
    property string dutyDoor: ""
    property string dunJu: ""
    // The day and hour stems of the real moment as placed on the plates (甲 → its instrument).
    property string dayStem: ""
    property string hourStem: ""

    readonly property bool centre: palace === 5
    readonly property real textSize: Math.max(12, Math.min(22, width / 7))
    readonly property color redText: Material.theme === Material.Dark ? "#ff8a80" : "#d32f2f"
    // The combined star shown as two characters, the duty one in red.
    readonly property bool splitStar: (star === "芮禽" || star === "禽芮")
                                      && (dutyStar === "天芮" || dutyStar === "天禽")

    implicitWidth: 120
    implicitHeight: width
    color: "transparent"
    border.width: 1
    border.color: Material.theme === Material.Dark ? "#757575" : "#9e9e9e"

    function _showMeaning() {
        if (heavenStem === "")
            return
        Messages.show(AppContainer.qimenCreate.meaningLines(heavenStem, earthStem), 4000, true,
                      { background: "#777777", foreground: "#000000", radius: 10, closable: true })
    }

    component CellText: Label {
        font.pixelSize: cell.textSize
        Layout.alignment: Qt.AlignVCenter
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Math.max(4, cell.width / 24)
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            CellText { objectName: "spiritText"; text: cell.centre ? "" : cell.spirit }
            Item { Layout.fillWidth: true }
            CellText { objectName: "markText"; text: cell.centre ? "" : cell.mark }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            visible: !cell.centre
            spacing: 2
            CellText {
                objectName: "starText"
                visible: !cell.splitStar
                text: cell.star
                color: cell.star !== "" && cell.star === cell.dutyStar ? cell.redText : cell.Material.foreground
            }
            Repeater {
                model: cell.splitStar ? cell.star.split("") : []
                CellText {
                    required property string modelData
                    objectName: "starChar"
                    text: modelData
                    color: modelData === cell.dutyStar.charAt(1) ? cell.redText : cell.Material.foreground
                }
            }
            Item { Layout.fillWidth: true }
            Repeater {
                objectName: "heavenChars"
                model: cell.heavenStem.split("").filter(c => c !== "")
                CellText {
                    required property string modelData
                    readonly property bool framed: modelData === cell.dayStem || modelData === cell.hourStem
                    objectName: "heavenChar"
                    text: modelData
                    leftPadding: 2
                    rightPadding: 2
                    background: Rectangle {
                        color: "transparent"
                        border.width: parent.framed ? 1 : 0
                        border.color: cell.redText
                    }
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: cell._showMeaning()
                    }
                }
            }
        }

        CellText {
            objectName: "dunJuText"
            visible: cell.centre
            Layout.fillHeight: true
            Layout.alignment: Qt.AlignCenter
            text: cell.dunJu
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            CellText {
                objectName: "doorText"
                text: cell.door
                color: cell.door !== "" && cell.door === cell.dutyDoor ? cell.redText : cell.Material.foreground
            }
            Item { Layout.fillWidth: true }
            CellText {
                objectName: "earthText"
                text: cell.earthStem
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: cell._showMeaning()
                }
            }
        }
    }
}
