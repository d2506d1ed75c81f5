import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The filter drawer of a list screen, from the right edge. It edits a working copy of the
// kind's options; only "确定" applies it.
Drawer {
    id: drawer

    required property int kind // a RecordKind
    required property var list // the kind's list holder

    // The working copy.
    property var dateRange: undefined
    property var createdAtRange: undefined
    property bool sortByDateDesc: true
    property bool sortByCreatedAtDesc: true
    // The sort changed last leads; the other breaks ties.
    property bool dateSortLeads: false

    readonly property bool dark: Material.theme === Material.Dark

    // The rank of a sort choice: "主排序" filled with the accent, "次排序" outlined.
    component SortRank: Label {
        property bool leads: false
        text: leads ? "主排序" : "次排序"
        font.pixelSize: Qt.application.font.pixelSize - 2
        color: leads ? Theme.onAccent(drawer.dark) : Theme.hint(drawer.dark)
        leftPadding: 8
        rightPadding: 8
        topPadding: 2
        bottomPadding: 2
        background: Rectangle {
            radius: height / 2
            color: parent.leads ? Theme.accent(drawer.dark) : "transparent"
            border.width: parent.leads ? 0 : 1
            border.color: Theme.hint(drawer.dark)
        }
    }

    edge: Qt.RightEdge
    focus: true
    Overlay.modal: Rectangle { color: Theme.dim(drawer.Material.theme === Material.Dark) }
    property Shortcut backKey: Shortcut {
        sequence: "Alt+Left"
        enabled: drawer.opened
        onActivated: drawer.close()
    }
    // The first control takes the keyboard focus when the drawer opens.
    onOpened: dateRangeButton.forceActiveFocus(Qt.TabFocusReason)
    width: Math.min(360, (parent ? parent.width : 360) * 0.85)
    height: parent ? parent.height : 600

    function rangeText(range) {
        return range ? range[0].dayText + " - " + range[1].dayText
                     : "选择日期范围"
    }

    // Each opening starts from the kind's current options, read once.
    onAboutToShow: {
        const options = AppContainer.fliterOptions.option(kind)
        dateRange = options.dateRange
        createdAtRange = options.createdAtRange
        sortByDateDesc = options.sortByDateDesc
        sortByCreatedAtDesc = options.sortByCreatedAtDesc
        dateSortLeads = options.dateSortLeads
    }

    function openDatePicker(range) {
        datePicker.to = ChineseCalendar.makeDateTime(2200, 1, 1, 0, 0)
        datePicker.openWith(range)
    }

    function reset() {
        dateRange = undefined
        createdAtRange = undefined
        sortByDateDesc = true
        sortByCreatedAtDesc = true
        dateSortLeads = false
    }

    function confirm() {
        const current = AppContainer.fliterOptions.option(kind)
        AppContainer.fliterOptions.setOption(current.copyWith({
            dateRange: dateRange === undefined ? null : dateRange,
            createdAtRange: createdAtRange === undefined ? null : createdAtRange,
            sortByDateDesc: sortByDateDesc,
            sortByCreatedAtDesc: sortByCreatedAtDesc,
            dateSortLeads: dateSortLeads
        }))
        close()
        list.invalidate()
    }

    DateRangePicker {
        id: datePicker
        objectName: "datePicker"
        parent: Overlay.overlay
        from: ChineseCalendar.makeDateTime(1, 1, 1, 0, 0)
        to: ChineseCalendar.makeDateTime(2200, 1, 1, 0, 0)
        onPicked: (start, end) => drawer.dateRange = [start, end]
    }
    DateRangePicker {
        id: createdPicker
        objectName: "createdPicker"
        parent: Overlay.overlay
        from: ChineseCalendar.makeDateTime(2024, 5, 1, 0, 0)
        to: ChineseCalendar.now()
        onPicked: (start, end) => drawer.createdAtRange = [start, end]
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        Label { text: "过滤条件"; font.pixelSize: 18; font.weight: Font.Medium }

        Label { text: "卦题日期:" }
        Button {
            id: dateRangeButton
            objectName: "dateRangeButton"
            Layout.fillWidth: true
            flat: true
            text: drawer.rangeText(drawer.dateRange)
            onClicked: drawer.openDatePicker(drawer.dateRange)
        }
        Label { text: "创建日期:" }
        Button {
            objectName: "createdAtRangeButton"
            Layout.fillWidth: true
            flat: true
            text: drawer.rangeText(drawer.createdAtRange)
            onClicked: { createdPicker.to = ChineseCalendar.now(); createdPicker.openWith(drawer.createdAtRange) }
        }

        Item { Layout.preferredHeight: 40 - 12 }
        Label { text: "排序条件"; font.pixelSize: 18; font.weight: Font.Medium }

        // Both choices always show a direction, so which of them orders the list first has
        // to be said: the one the user touched last, as the list holder sorts.
        Label {
            objectName: "sortRule"
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            color: Theme.hint(drawer.dark)
            text: "最后点选的一项为主排序，另一项只在其相同时排序"
        }
        RowLayout {
            spacing: 8
            Label { text: "按日期:" }
            SortRank { objectName: "dateSortRank"; leads: drawer.dateSortLeads }
        }
        SegmentedChoice {
            objectName: "sortByDate"
            options: [{ text: "倒序", value: true, icon: "arrow_downward" }, { text: "顺序", value: false, icon: "arrow_upward" }]
            value: drawer.sortByDateDesc
            onActivated: value => { drawer.sortByDateDesc = value; drawer.dateSortLeads = true }
        }
        RowLayout {
            spacing: 8
            Label { text: "按创建日期:" }
            SortRank { objectName: "createdSortRank"; leads: !drawer.dateSortLeads }
        }
        SegmentedChoice {
            objectName: "sortByCreatedAt"
            options: [{ text: "倒序", value: true, icon: "arrow_downward" }, { text: "顺序", value: false, icon: "arrow_upward" }]
            value: drawer.sortByCreatedAtDesc
            onActivated: value => { drawer.sortByCreatedAtDesc = value; drawer.dateSortLeads = false }
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 12
            spacing: 16
            Button { objectName: "resetButton"; text: "重置"; onClicked: drawer.reset() }
            PrimaryButton { objectName: "confirmButton"; text: "确定"; onClicked: drawer.confirm() }
        }
        Item { Layout.fillHeight: true }
    }
}
