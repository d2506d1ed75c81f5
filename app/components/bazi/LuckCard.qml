import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The luck card: the start of luck, the "大运" table and one tab per period with annual
// years; rows of the current period and year in red. Below them the month pillars of the
// chosen annual year: a tap, Enter or Space on a year row chooses it, the current year at
// first. The parts are stacked by anchors, not by a nested ColumnLayout (which kept its first
// height when the month row or the page changed theirs) nor by a Column (whose height only
// settles at the next frame, after a caller may already have scrolled to what lies below).
Item {
    id: card

    property var luck: null
    property color redText: "red"
    readonly property var pages: luck ? luck.pages : []
    property alias currentTab: tabs.currentIndex
    // Gives the month pillars of a year (BaziCreate.annualMonths); none, no month row.
    property var draft: null
    // The annual year whose months show; 0 until a row is chosen, the current year then.
    property int chosenYear: 0
    readonly property int shownYear: chosenYear > 0 ? chosenYear : (luck ? luck.currentYear : 0)
    readonly property var months: draft && luck && shownYear > 0 ? draft.annualMonths(shownYear) : []
    readonly property bool dark: Material.theme === Material.Dark

    implicitHeight: monthsRow.visible ? monthsRow.y + monthsRow.height : content.y + content.height

    function withGod(god, pair) {
        return god ? "(" + god + ")" + pair : pair
    }

    // The tabs are one Tab stop, the chosen tab; Left and Right choose the next one and keep
    // the ring on it (the bar's own arrow keys moved a focus that showed no ring).
    function stepTab(by) {
        const to = tabs.currentIndex + by
        if (to < 0 || to >= tabs.count)
            return
        // Focus first: the bar's view then gives focus to its new current tab itself, which
        // would leave it without the ring had it not got it already.
        tabs.itemAt(to).forceActiveFocus(Qt.TabFocusReason)
        tabs.currentIndex = to
    }

    Label {
        id: startLine
        objectName: "luckStart"
        width: card.width
        visible: text !== ""
        wrapMode: Text.Wrap
        text: card.luck ? card.luck.startLine : ""
    }

    TabBar {
        id: tabs
        objectName: "luckTabs"
        width: card.width
        anchors.top: startLine.visible ? startLine.bottom : card.top
        anchors.topMargin: startLine.visible ? 4 : 0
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
            activeFocusOnTab: checked || activeFocus
            Keys.onLeftPressed: card.stepTab(-1)
            Keys.onRightPressed: card.stepTab(1)
        }
        Repeater {
            id: tabRow
            model: card.pages
            delegate: TabButton {
                required property var modelData
                text: modelData.label + "岁"
                width: implicitWidth + 8
                activeFocusOnTab: checked || activeFocus
                Keys.onLeftPressed: card.stepTab(-1)
                Keys.onRightPressed: card.stepTab(1)
            }
        }
    }

    // Column headers over the rows of the selected tab.
    Item {
        id: header
        objectName: "luckHeader"
        width: card.width
        anchors.top: tabs.bottom
        anchors.topMargin: 4
        implicitHeight: 26
        readonly property var texts: tabs.currentIndex === 0 ? ["起运年份/年龄", "大运", "纳音", "长生"]
                                                             : ["流年", "大运", "流年干支", "小运"]
        readonly property var shares: tabs.currentIndex === 0 ? [5, 4, 4, 2] : [1, 1, 1, 1]
        Repeater {
            model: 4
            delegate: Label {
                required property int index
                // A page's rows start after the chosen year's bar.
                readonly property real inset: tabs.currentIndex === 0 ? 0 : 6
                readonly property real unit: (parent.width - inset) / parent.shares.reduce((a, b) => a + b, 0)
                x: inset + parent.shares.slice(0, index).reduce((a, b) => a + b, 0) * unit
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
        currentIndex: tabs.currentIndex
        width: card.width
        anchors.top: header.bottom
        anchors.topMargin: 4
        // The height follows the selected tab's content.
        height: 30 * (currentIndex === 0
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
                id: page
                required property var modelData
                // The page's rows are one Tab stop, as a list is: the chosen year's row, or
                // the first when the chosen year lies on another page.
                readonly property int tabStop: Math.max(0, modelData.years.findIndex(y => y.year === card.shownYear))
                Repeater {
                    id: yearRows
                    model: page.modelData.years
                    // A year row: Tab reaches the page's stop, Up and Down step through the
                    // page choosing as they go, and a tap, Enter or Space chooses its year
                    // for the month pillars. A tap does not take focus, so focus here came
                    // from the keyboard.
                    delegate: Item {
                        id: yearRow
                        required property var modelData
                        required property int index
                        objectName: "yearRow" + modelData.year
                        readonly property bool chosen: modelData.year === card.shownYear
                        readonly property bool visualFocus: activeFocus
                        width: content.width
                        height: 30
                        // The focused row stays in the chain until it loses the focus: Qt
                        // refuses to take the focused item out of it.
                        activeFocusOnTab: index === page.tabStop || activeFocus

                        function choose() {
                            card.chosenYear = modelData.year
                        }
                        function step(by) {
                            const next = yearRows.itemAt(index + by)
                            if (!next)
                                return
                            next.forceActiveFocus(Qt.TabFocusReason)
                            next.choose()
                        }

                        Keys.onShortcutOverride: event => event.accepted = Keyboard.activates(event)
                        Keys.onPressed: event => {
                            if (Keyboard.activates(event)) {
                                event.accepted = true
                                choose()
                            }
                        }
                        Keys.onUpPressed: step(-1)
                        Keys.onDownPressed: step(1)

                        TapHandler {
                            onTapped: yearRow.choose()
                        }
                        HoverHandler {
                            cursorShape: Qt.PointingHandCursor
                        }

                        // The chosen year: a bar at the start and a quiet ground.
                        Rectangle {
                            anchors.fill: parent
                            visible: yearRow.chosen
                            color: Theme.cardBorder(card.dark)
                            radius: 4
                            Rectangle {
                                width: 3
                                height: parent.height
                                radius: 1.5
                                color: Theme.accent(card.dark)
                            }
                        }

                        ChildrenEvenlyRow {
                            readonly property color tint: yearRow.modelData.current ? card.redText : card.Material.foreground
                            x: 6
                            width: parent.width - 6
                            height: parent.height
                            Label { text: yearRow.modelData.year + "年"; color: parent.tint; verticalAlignment: Text.AlignVCenter }
                            Label { text: yearRow.modelData.pair ? card.withGod(yearRow.modelData.pairGod, yearRow.modelData.pair) : "-------"
                                    color: parent.tint; verticalAlignment: Text.AlignVCenter }
                            Label { text: card.withGod(yearRow.modelData.annualGod, yearRow.modelData.annualPair); color: parent.tint
                                    verticalAlignment: Text.AlignVCenter }
                            // No minor luck without the birth hour it moves from.
                            Label { text: yearRow.modelData.minorPair ? card.withGod(yearRow.modelData.minorGod, yearRow.modelData.minorPair) : "—"
                                    color: parent.tint; verticalAlignment: Text.AlignVCenter }
                        }
                    }
                }
            }
        }
    }

    AnnualMonthsRow {
        id: monthsRow
        objectName: "annualMonths"
        width: card.width
        anchors.top: content.bottom
        anchors.topMargin: 8
        visible: card.draft !== null && card.shownYear > 0
        year: card.shownYear
        months: card.months
        redText: card.redText
    }
}
