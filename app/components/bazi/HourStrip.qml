import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The chart's "时辰不详" switch (a stored record has no input form to change it on) and, with
// the hour unknown, the twelve hour pillars its date can have, and "不详": picking an hour
// shows the chart with it, picking it again or "不详" goes back. Only the view changes, never
// the record. Tab reaches the chips; Left/Right move between them, Enter or Space picks.
ColumnLayout {
    id: strip

    property bool hourUnknown: false
    property var choices: []   // chart.hourChoices
    property int picked: -1    // 0 子 … 11 亥, -1 不详
    signal pick(int hour)
    signal switched(bool hourUnknown)

    spacing: 4
    readonly property bool dark: Material.theme === Material.Dark

    FormRow {
        label: "时辰不详"
        AppSwitch {
            objectName: "chartHourUnknownSwitch"
            checked: strip.hourUnknown
            onToggled: strip.switched(checked)
        }
    }

    Label {
        objectName: "hourStripTitle"
        visible: strip.hourUnknown
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        color: Theme.hint(strip.dark)
        text: "可能的时柱（23:00 后出生属次日子时）："
    }

    // The Flow sits in a plain item: a layout that sized the Flow itself kept the height of
    // an earlier width, and the chips overlapped what follows them.
    Item {
        visible: strip.hourUnknown
        Layout.fillWidth: true
        implicitHeight: chips.implicitHeight

        Flow {
            id: chips
            objectName: "hourChips"
            width: parent.width
            spacing: 6

            Repeater {
                id: chipRepeater
                model: [{ pair: "不详", range: "", hour: -1 }].concat(
                           strip.choices.map((c, i) => ({ pair: c.pair, range: c.range, hour: i })))
                delegate: AbstractButton {
                    id: chip
                    required property var modelData
                    required property int index
                    readonly property bool chosen: strip.picked === modelData.hour
                    objectName: "hourChip" + (modelData.hour < 0 ? "None" : modelData.hour)
                    focusPolicy: Qt.StrongFocus
                    implicitWidth: Math.max(52, content.implicitWidth + 16)
                    implicitHeight: content.implicitHeight + 10
                    Accessible.name: modelData.hour < 0 ? "时辰不详" : modelData.pair + "时 " + modelData.range
                    onClicked: strip.pick(chosen ? -1 : modelData.hour)
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    Keys.onLeftPressed: strip.focusChip(index - 1)
                    Keys.onRightPressed: strip.focusChip(index + 1)

                    background: Rectangle {
                        radius: 8
                        color: chip.chosen ? Theme.chip(strip.dark) : "transparent"
                        border.width: 1
                        border.color: chip.chosen ? Theme.accent(strip.dark) : (strip.dark ? "#938f99" : "#79747e")
                    }
                    contentItem: Column {
                        id: content
                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            text: chip.modelData.pair
                            font.bold: chip.chosen
                        }
                        Label {
                            anchors.horizontalCenter: parent.horizontalCenter
                            visible: chip.modelData.range !== ""
                            text: chip.modelData.range.replace(/:00/g, "") // "01–03": hours only, so the strip fits a row
                            color: Theme.hint(strip.dark)
                            font.pixelSize: Qt.application.font.pixelSize - 3
                        }
                    }
                }
            }
        }
    }

    function focusChip(i) {
        if (i < 0 || i >= chipRepeater.count)
            return
        chipRepeater.itemAt(i).forceActiveFocus(Qt.TabFocusReason)
    }
}
