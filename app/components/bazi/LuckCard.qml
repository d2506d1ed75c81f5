import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The luck card: the "大运" table and one tab per period with annual years; rows of the
// current period and year in red.
ColumnLayout {
    id: card

    property var luck: null
    property color redText: "red"
    readonly property var pages: luck ? luck.pages : []
    property alias currentTab: tabs.currentIndex

    spacing: 4

    function withGod(god, pair) {
        return god ? "(" + god + ")" + pair : pair
    }

    TabBar {
        id: tabs
        objectName: "luckTabs"
        Layout.fillWidth: true
        // Scrollable and aligned to the start: as many tabs as there are periods. The labels
        // stay inside the card, and the mouse wheel scrolls the row sideways.
        clip: true
        contentWidth: Math.max(width, tabRow.implicitWidth)

        WheelHandler {
            objectName: "tabWheel"
            orientation: Qt.Vertical
            target: null
            onWheel: event => {
                const view = tabs.contentItem
                const delta = event.angleDelta.y !== 0 ? event.angleDelta.y : event.angleDelta.x
                view.contentX = Math.max(0, Math.min(view.contentWidth - view.width,
                                                     view.contentX - delta / 120 * 60))
            }
        }

        TabButton {
            text: "大运"
            width: implicitWidth + 8
        }
        Repeater {
            id: tabRow
            model: card.pages
            delegate: TabButton {
                required property var modelData
                text: modelData.label + "岁"
                width: implicitWidth + 8
            }
        }
    }

    // Column headers over the rows of the selected tab.
    Item {
        objectName: "luckHeader"
        Layout.fillWidth: true
        implicitHeight: 26
        readonly property var texts: tabs.currentIndex === 0 ? ["起运年份/年龄", "大运", "纳音", "长生"]
                                                             : ["流年", "大运", "流年干支", "小运"]
        readonly property var shares: tabs.currentIndex === 0 ? [5, 4, 4, 2] : [1, 1, 1, 1]
        Repeater {
            model: 4
            delegate: Label {
                required property int index
                readonly property real unit: parent.width / parent.shares.reduce((a, b) => a + b, 0)
                x: parent.shares.slice(0, index).reduce((a, b) => a + b, 0) * unit
                width: parent.shares[index] * unit
                height: parent.height
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                text: parent.texts[index]
                color: Theme.hint(card.Material.theme === Material.Dark)
                font.pixelSize: Qt.application.font.pixelSize - 1
            }
        }
    }

    StackLayout {
        id: content
        Layout.fillWidth: true
        currentIndex: tabs.currentIndex
        // The height follows the selected tab's content.
        Layout.preferredHeight: 30 * (currentIndex === 0
                                      ? (card.luck ? card.luck.table.length : 0)
                                      : (card.pages[currentIndex - 1] ? card.pages[currentIndex - 1].years.length : 0))

        Column {
            objectName: "luckTable"
            Repeater {
                model: card.luck ? card.luck.table : []
                delegate: Item {
                    required property var modelData
                    width: content.width
                    implicitHeight: 30
                    readonly property color tint: modelData.current ? card.redText : card.Material.foreground
                    readonly property real unit: width / 15
                    Label { x: 0; width: parent.unit * 5; height: parent.height; verticalAlignment: Text.AlignVCenter
                        text: modelData.startYear + "年" + modelData.age + "岁"; color: parent.tint }
                    Label { x: parent.unit * 5; width: parent.unit * 4; height: parent.height; verticalAlignment: Text.AlignVCenter
                        text: card.withGod(modelData.god, modelData.pair); color: parent.tint }
                    Label { x: parent.unit * 9; width: parent.unit * 4; height: parent.height; verticalAlignment: Text.AlignVCenter
                        text: modelData.nayin; color: parent.tint }
                    Label { x: parent.unit * 13; width: parent.unit * 2; height: parent.height; verticalAlignment: Text.AlignVCenter
                        text: modelData.stage; color: parent.tint }
                }
            }
        }

        Repeater {
            model: card.pages
            delegate: Column {
                required property var modelData
                Repeater {
                    model: modelData.years
                    delegate: ChildrenEvenlyRow {
                        required property var modelData
                        readonly property color tint: modelData.current ? card.redText : card.Material.foreground
                        width: content.width
                        height: 30
                        Label { text: modelData.year + "年"; color: parent.tint; verticalAlignment: Text.AlignVCenter }
                        Label { text: modelData.pair ? card.withGod(modelData.pairGod, modelData.pair) : "-------"
                                color: parent.tint; verticalAlignment: Text.AlignVCenter }
                        Label { text: card.withGod(modelData.annualGod, modelData.annualPair); color: parent.tint
                                verticalAlignment: Text.AlignVCenter }
                        // No minor luck without the birth hour it moves from.
                        Label { text: modelData.minorPair ? card.withGod(modelData.minorGod, modelData.minorPair) : "—"
                                color: parent.tint
                                verticalAlignment: Text.AlignVCenter }
                    }
                }
            }
        }
    }
}
