import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// 四柱反查: the stem and branch of each pillar on a wheel (the hour may be left open), and
// the spans of 0001–2200 whose chart has them, nearest to today first. The search follows
// every turn of a wheel; a combination no moment can have says so at once. Choosing a span
// opens the BaZi input form at its first second, where the name and gender are entered
// before the chart is cast.
Page {
    id: page
    objectName: "baziFindPage"

    header: PageBar { title: "四柱反查" }

    readonly property bool dark: Material.theme === Material.Dark
    readonly property string stemTexts: "甲乙丙丁戊己庚辛壬癸"
    readonly property string branchTexts: "子丑寅卯辰巳午未申酉戌亥"
    readonly property var pillarNames: ["年柱", "月柱", "日柱", "时柱"]

    // Stem and branch of the year, month, day and hour pillars; they start as now's.
    property var picks: {
        const pairs = ChineseCalendar.siZhu(ChineseCalendar.now()).split(" ")
        const out = []
        for (const pair of pairs)
            out.push(stemTexts.indexOf(pair[0]), branchTexts.indexOf(pair[1]))
        return out
    }
    property bool hourOpen: false
    readonly property var query: hourOpen ? picks.slice(0, 6).concat([-1, -1]) : picks
    // Checked on the spot, so an impossible combination is said before any search.
    readonly property string refusal: BaziFind.impossibility(query)
    readonly property var spans: refusal === "" ? BaziFind.spans : []
    readonly property bool searching: refusal === "" && BaziFind.busy
    readonly property alias list: list

    onQueryChanged: BaziFind.search(query)
    Component.onCompleted: BaziFind.search(query)

    function setPick(i, value) {
        const next = picks.slice()
        next[i] = value
        picks = next
    }

    // A new chart at the span's first second: the input form opens with that date, the
    // name to be typed and the gender to be chosen, and "开始排盘" casts it.
    function openSpan(span) {
        if (searching || !span)
            return
        const draft = AppContainer.baziCreate
        draft.reset()
        if (!draft.setDate(span.from))
            return
        Router.push(Qt.resolvedUrl("BaziPage.qml"), { record: null, givenDate: draft.date.text })
    }

    ColumnLayout {
        id: column
        width: Math.min(page.width - 24, 680)
        x: (page.width - width) / 2
        y: 8
        height: page.height - 8
        spacing: 4

        QuorCard {
            Layout.fillWidth: true
            // In line with the span cards below, which keep 4 around them for the ring.
            margin: 0
            marginLeft: 4
            marginRight: 4
            inset: 12

            RowLayout {
                width: parent.width
                spacing: 8

                Repeater {
                    model: 4
                    ColumnLayout {
                        id: pillar
                        required property int index
                        readonly property bool open: index === 3 && page.hourOpen
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        spacing: 0

                        Label {
                            Layout.alignment: Qt.AlignHCenter
                            text: page.pillarNames[pillar.index]
                            color: Theme.hint(page.dark)
                        }
                        Item {
                            Layout.fillWidth: true
                            implicitHeight: 120
                            opacity: pillar.open ? 0.38 : 1
                            // The chosen stem and branch read as one pair, on a band.
                            Rectangle {
                                x: 2
                                width: parent.width - 4
                                height: 36
                                anchors.verticalCenter: parent.verticalCenter
                                radius: 6
                                color: Theme.chip(page.dark)
                            }
                            RowLayout {
                                anchors.fill: parent
                                spacing: 0
                                PickerColumn {
                                    objectName: "stemWheel" + pillar.index
                                    enabled: !pillar.open
                                    visibleItemCount: 3
                                    Layout.preferredHeight: 120
                                    Layout.preferredWidth: 1
                                    itemCount: 10
                                    selected: page.picks[2 * pillar.index]
                                    textAt: i => page.stemTexts[i]
                                    onChosen: i => page.setPick(2 * pillar.index, i)
                                    Accessible.name: page.pillarNames[pillar.index] + "天干"
                                    // The keyboard starts on the year's stem, with the ring shown.
                                    Component.onCompleted: if (pillar.index === 0) forceActiveFocus(Qt.TabFocusReason)
                                }
                                PickerColumn {
                                    objectName: "branchWheel" + pillar.index
                                    enabled: !pillar.open
                                    visibleItemCount: 3
                                    Layout.preferredHeight: 120
                                    Layout.preferredWidth: 1
                                    itemCount: 12
                                    selected: page.picks[2 * pillar.index + 1]
                                    textAt: i => page.branchTexts[i]
                                    onChosen: i => page.setPick(2 * pillar.index + 1, i)
                                    Accessible.name: page.pillarNames[pillar.index] + "地支"
                                }
                            }
                        }
                        CheckBox {
                            objectName: "hourOpenBox"
                            visible: pillar.index === 3
                            Layout.alignment: Qt.AlignHCenter
                            text: "不限"
                            checked: page.hourOpen
                            onToggled: page.hourOpen = checked
                            Accessible.name: "时柱不限"
                        }
                        // The other columns keep the same height as the hour's.
                        Item {
                            visible: pillar.index !== 3
                            Layout.preferredHeight: hourBoxHeight.implicitHeight
                        }
                    }
                }
            }
        }

        // Measures the check box for the spacer under the other pillars.
        CheckBox {
            id: hourBoxHeight
            visible: false
            text: "不限"
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            spacing: 6
            MaterialIcon {
                visible: page.refusal !== ""
                name: "error_outline"
                color: Theme.red(page.dark)
                Layout.alignment: Qt.AlignTop
            }
            Label {
                id: status
                objectName: "findStatus"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                color: page.refusal !== "" ? Theme.red(page.dark) : Theme.hint(page.dark)
                font.pixelSize: page.refusal !== "" ? 16 : Qt.application.font.pixelSize
                text: page.refusal !== "" ? page.refusal
                      : page.searching ? "正在查找…"
                      : page.spans.length === 0 ? "0001–2200 年间没有这样的时刻"
                      : "共 " + page.spans.length + " 个时段（0001–2200 年，离今天最近的在前）"
            }
        }

        ListView {
            id: list
            objectName: "spanList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: page.spans
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            activeFocusOnTab: true
            // Up/Down, Home/End move the current span, Enter opens it; the current one shows
            // the ring while the list has the keyboard.
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
            onCountChanged: currentIndex = count > 0 ? 0 : -1
            Keys.onReturnPressed: page.openSpan(page.spans[currentIndex])
            Keys.onEnterPressed: page.openSpan(page.spans[currentIndex])
            Keys.onPressed: event => {
                if (event.key === Qt.Key_Home || event.key === Qt.Key_End) {
                    currentIndex = event.key === Qt.Key_Home ? 0 : count - 1
                    positionViewAtIndex(currentIndex, ListView.Contain)
                    event.accepted = true
                }
            }

            delegate: QuorCard {
                id: row
                required property var modelData
                required property int index
                objectName: "spanRow" + index
                width: ListView.view.width
                margin: 4
                inset: 10
                tappable: true
                focusShown: ListView.isCurrentItem && ListView.view.activeFocus
                onTap: {
                    ListView.view.currentIndex = index
                    page.openSpan(modelData)
                }
                Accessible.role: Accessible.Button
                Accessible.name: modelData.text + "，农历" + modelData.lunar

                ColumnLayout {
                    width: parent.width
                    spacing: 2
                    Label {
                        objectName: "spanText"
                        Layout.fillWidth: true
                        text: row.modelData.text
                        font.pixelSize: 17
                        wrapMode: Text.Wrap
                    }
                    Label {
                        objectName: "spanLunar"
                        Layout.fillWidth: true
                        text: "农历 " + row.modelData.lunar
                        color: Theme.hint(page.dark)
                        wrapMode: Text.Wrap
                    }
                }
            }
        }
    }
}
