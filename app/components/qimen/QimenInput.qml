import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The QiMen input: the casting moment, a random moment from the die, "开始起卦".
Flickable {
    id: input

    required property QimenCreate draft
    signal selectDate()
    signal selectTime()
    signal start()

    // The die's rotation: one turn forward on a tap, back on the next.
    property real turns: 0
    readonly property var currentDate: draft.date !== undefined ? draft.date : ChineseCalendar.now()

    contentWidth: width
    contentHeight: column.implicitHeight + 32
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    function rollDice() {
        turns = turns === 0 ? 1 : 0
        diceDelay.createObject(input)
    }

    function begin() {
        draft.start()
        start()
    }

    // Enter anywhere in the form starts the chart.
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: input.visible
        onActivated: input.begin()
    }

    Component {
        id: diceDelay
        // Each tap sets its own moment once the die has turned.
        Timer {
            interval: 200
            running: true
            onTriggered: {
                input.draft.setRandomDate(ChineseCalendar.randomDate())
                destroy()
            }
        }
    }

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: Math.min(input.width - 32, 720)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 16

        QuorCard {
            Layout.fillWidth: true
            inset: 16
            margin: 0

            ColumnLayout {
                width: parent.width
                spacing: 10

                RowLayout {
                    Layout.fillWidth: true
                    Label { text: "排盘时间"; font.weight: Font.Medium }
                    Item { Layout.fillWidth: true }
                    Button {
                        objectName: "dateButton"
                        flat: true
                        text: input.currentDate.dayText
                        onClicked: input.selectDate()
                    }
                    Button {
                        objectName: "timeButton"
                        flat: true
                        text: input.currentDate.minuteText.slice(11)
                        onClicked: input.selectTime()
                    }
                }

                RowLayout {
                    Layout.fillWidth: true
                    Label { text: "随机时间"; font.weight: Font.Medium }
                    Item { Layout.fillWidth: true }
                    Label {
                        objectName: "randomText"
                        text: input.draft.randomDate !== undefined
                              ? input.draft.randomDate.minuteText : ""
                    }
                    AbstractButton {
                        objectName: "dice"
                        implicitWidth: 48
                        implicitHeight: 48
                        onClicked: input.rollDice()
                        contentItem: Text {
                            text: "🎲"
                            font.pixelSize: 30
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            rotation: input.turns * 360
                            Behavior on rotation { NumberAnimation { duration: 200 } }
                        }
                    }
                }
            }
        }

        PrimaryButton {
            objectName: "startButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 200
            text: "开始起卦"
            onClicked: input.begin()
        }
    }
}
