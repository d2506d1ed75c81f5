import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// The views of a record list screen, shared by the three kinds: the search field with the
// record count, the filter button, the cards, and in place of the cards a progress
// indicator, the failure (with the way out of a store that cannot be opened), the empty
// store, or "nothing matches" with a way to clear the search or the filter.
//
// `page` offers: list, total, searchController, refreshing, create(), openRecord(record),
// refresh(), openFilter(), and the kind as `filterKind`.
Item {
    id: bodyRoot

    required property var page
    property string searchHint
    property string emptyTitle
    property string emptySubtitle
    // The file of one card; it gets the row's `model` and calls the view's openRecord().
    property url cardSource
    // The card's type loads with the first row: an empty list never needs it.
    property Component card: null
    readonly property bool needsCard: page.list.count > 0
    onNeedsCardChanged: loadCard()
    Component.onCompleted: loadCard()
    function loadCard() {
        if (needsCard && !card)
            card = Qt.createComponent(cardSource)
    }

    readonly property alias listView: listView
    readonly property alias filterButton: filterButton
    // The kind's filter options in force, read again whenever they are replaced.
    property var options: AppContainer.fliterOptions.option(page.filterKind)
    // A range is set, so the list may leave records out.
    readonly property bool filterNarrows: options.dateRange !== undefined || options.createdAtRange !== undefined
    // Anything other than how a kind starts: no range, newest created first.
    readonly property bool filterActive: filterNarrows || !options.sortByDateDesc || !options.sortByCreatedAtDesc
                                         || options.dateSortLeads
    Connections {
        target: AppContainer.fliterOptions
        function onOptionChanged(type) {
            if (type === bodyRoot.page.filterKind)
                bodyRoot.options = AppContainer.fliterOptions.option(type)
        }
    }
    readonly property alias searchField: searchField
    readonly property bool dark: Material.theme === Material.Dark
    readonly property string searchText: page.searchController.text.trim()
    readonly property bool loaded: page.list.status === RecordList.Data
    // The store holds records (or a search is typed) yet none is listed.
    readonly property bool noMatch: loaded && page.list.count === 0 && (searchText !== "" || page.total > 0)

    function focusSearch() {
        searchField.field.forceActiveFocus(Qt.ShortcutFocusReason)
        searchField.field.selectAll()
    }

    function clearSearch() {
        searchField.clearText()
    }

    // Back to the default options: no ranges, newest first.
    function resetFilter() {
        const options = AppContainer.fliterOptions.option(page.filterKind)
        AppContainer.fliterOptions.setOption(options.copyWith({
            dateRange: null, createdAtRange: null, sortByDateDesc: true, sortByCreatedAtDesc: true,
            dateSortLeads: false
        }))
        page.list.invalidate()
    }

    // What a key does in the record list, or "" for a key it leaves alone. Shift with a
    // move key extends the selection from the card it started at.
    function listKey(event) {
        const modifiers = event.modifiers & ~Qt.KeypadModifier
        if (modifiers === Qt.ShiftModifier) {
            switch (event.key) {
            case Qt.Key_Up: return "extendUp"
            case Qt.Key_Down: return "extendDown"
            case Qt.Key_Home: return "extendHome"
            case Qt.Key_End: return "extendEnd"
            }
            return ""
        }
        if (modifiers !== Qt.NoModifier)
            return ""
        switch (event.key) {
        case Qt.Key_Space: return "toggle"
        case Qt.Key_Up: return "up"
        case Qt.Key_Down: return "down"
        case Qt.Key_Home: return "home"
        case Qt.Key_End: return "end"
        case Qt.Key_PageUp: return "pageUp"
        case Qt.Key_PageDown: return "pageDown"
        case Qt.Key_Return:
        case Qt.Key_Enter: return "open"
        case Qt.Key_Delete: return "delete"
        }
        return ""
    }

    // The selection: Ctrl-click (or Space) adds or takes away a card, Shift-click (or
    // Shift with a move key) selects from the card the selection started at, Ctrl+A all
    // cards, Esc none. While cards are selected a plain click also adds or takes away, the
    // bar above the cards says how many and offers the batch actions, and Delete asks once
    // for all of them.
    readonly property int selectedCount: page.list.selectedCount
    property int selectionAnchor: -1
    function toggleSelected(row) {
        page.list.setSelected(row, !page.list.isSelected(row))
        selectionAnchor = row
    }
    function extendSelection(row) {
        const from = selectionAnchor >= 0 ? selectionAnchor : (listView.currentIndex >= 0 ? listView.currentIndex : row)
        if (selectionAnchor < 0)
            selectionAnchor = from
        page.list.selectRange(from, row)
    }
    function selectAll() {
        page.list.selectAll()
    }
    function clearSelection() {
        page.list.clearSelection()
        selectionAnchor = -1
    }
    onSelectedCountChanged: if (selectedCount === 0) selectionAnchor = -1

    // The batch delete: one question for every selected record, one write for all.
    property ConfirmDialog deleteSelectedDialog: null
    function askDeleteSelected() {
        if (selectedCount === 0)
            return
        // Made afresh with its count: a question whose text changes after it was laid out
        // sizes itself in a loop.
        if (deleteSelectedDialog)
            deleteSelectedDialog.destroy()
        deleteSelectedDialog = deleteSelectedQuestion.createObject(bodyRoot,
                                                                   { text: "删除所选的 " + selectedCount + " 条记录？" })
        deleteSelectedDialog.open()
    }
    function removeSelectedAsked() {
        kept = { index: listView.currentIndex, contentY: listView.contentY }
        page.list.removeSelected()
    }
    Component {
        id: deleteSelectedQuestion
        ConfirmDialog {
            objectName: "listDeleteSelectedDialog"
            onConfirmed: bodyRoot.removeSelectedAsked()
        }
    }
    Connections {
        target: bodyRoot.page.list
        function onSelectionRemoved(count) { Messages.show("已删除 " + count + " 条记录") }
    }

    // The selected records to a workbook in the import's layout. The save dialog is built
    // the first time it is asked for: the list is the first screen, and most starts never
    // export.
    property var workbookChooser: null
    function exportSelectedWorkbook() {
        if (selectedCount === 0)
            return
        if (DataExchange.exporting) {
            Messages.show("正在导出Excel，请稍候...", 2000)
            return
        }
        if (!workbookChooser)
            workbookChooser = workbookChooserComponent.createObject(bodyRoot)
        workbookChooser.openAt(DataExchange.suggestedFile(DataExchange.excelExportFileName()))
    }
    // `done` (optional) runs once the result message is shown.
    function exportSelectedWorkbookTo(url, done) {
        const records = page.list.selectedRecords()
        Messages.show("正在导出Excel，请稍候...", 600000)
        const messages = Messages
        DataExchange.exportRecords(url, records, function(result) {
            messages.show(result.message, result.ok ? 2000 : 4000, true)
            if (done)
                done(result)
        })
    }
    Component {
        id: workbookChooserComponent
        FileChooser {
            objectName: "selectionWorkbookChooser"
            title: "导出所选记录为Excel"
            saveMode: true
            defaultSuffix: "xlsx"
            filters: [{ label: "Excel文件 (*.xlsx)", patterns: ["*.xlsx"] }]
            onChosen: file => bodyRoot.exportSelectedWorkbookTo(file)
        }
    }

    // The selected records' charts as one PDF, a chart a page.
    property var pdfChooser: null
    property bool exportingPdf: false
    function exportSelectedPdf() {
        if (selectedCount === 0)
            return
        if (ChartExporter.busy) {
            Messages.show(ChartExporter.busyText, 2000)
            return
        }
        if (!pdfChooser)
            pdfChooser = pdfChooserComponent.createObject(bodyRoot)
        pdfChooser.openAt(ChartExporter.proposedBatchFile(page.list.selectedRecords(), "pdf"))
    }
    function exportSelectedPdfTo(url) {
        exportingPdf = true
        ChartExporter.exportPdf(page.list.selectedRecords(), url)
    }
    Component {
        id: pdfChooserComponent
        FileChooser {
            objectName: "selectionPdfChooser"
            title: "导出所选记录为PDF"
            saveMode: true
            defaultSuffix: "pdf"
            filters: [{ label: "PDF 文件 (*.pdf)", patterns: ["*.pdf"] }]
            onChosen: file => bodyRoot.exportSelectedPdfTo(file)
        }
    }
    // The pending message while the PDF is written, then what came of it, with "打开".
    ChartExportReport {
        enabled: bodyRoot.exportingPdf
        onEnded: bodyRoot.exportingPdf = false
    }

    // Delete on a card asks the question the chart screen asks before deleting. The
    // question is built the first time it is asked.
    property ConfirmDialog deleteDialog: null
    property var deleting: null
    // Where the list stood when a delete was confirmed: the list reloads after every write
    // (back at the top, without focus), and is put back there.
    property var kept: null
    function askDelete() {
        if (!listView.currentItem)
            return
        deleting = listView.currentItem.model.record
        if (!deleteDialog)
            deleteDialog = deleteQuestion.createObject(bodyRoot)
        deleteDialog.open()
    }
    function removeAsked() {
        kept = { index: listView.currentIndex, contentY: listView.contentY }
        const record = deleting
        deleting = null
        page.list.remove(record)
    }
    function restoreKept() {
        const at = kept
        kept = null
        if (!at || page.list.status !== RecordList.Data)
            return
        if (listView.count === 0) {
            // Nothing left to stand on: the focus goes to "新建".
            addButton.forceActiveFocus(Qt.TabFocusReason)
            return
        }
        listView.currentIndex = Math.min(at.index, listView.count - 1)
        listView.contentY = Math.max(listView.originY, Math.min(at.contentY,
                                     listView.originY + listView.contentHeight - listView.height))
        listView.positionViewAtIndex(listView.currentIndex, ListView.Contain)
        listView.forceActiveFocus(Qt.TabFocusReason)
    }
    Connections {
        target: bodyRoot.page.list
        enabled: bodyRoot.kept !== null
        function onStatusChanged() {
            if (bodyRoot.page.list.status === RecordList.Failure)
                bodyRoot.kept = null
            else if (bodyRoot.page.list.status === RecordList.Data)
                Qt.callLater(bodyRoot.restoreKept)
        }
    }
    Component {
        id: deleteQuestion
        ConfirmDialog {
            objectName: "listDeleteDialog"
            text: "确定要删除吗？"
            onConfirmed: bodyRoot.removeAsked()
            onClosed: bodyRoot.deleting = null
        }
    }

    // The bars stay above the cards: a card scrolled out past the list's top edge is still
    // there (the list does not clip) and would otherwise take the bars' clicks.
    ToolBar {
        id: topBar
        z: 1
        width: parent.width
        Material.background: page.Material.backgroundColor
        Material.elevation: 0
        implicitHeight: 72

        // The search field fills the bar up to the filter button (by anchors: the layouts
        // module would otherwise load with the first screen).
        Item {
            anchors.fill: parent
            anchors.leftMargin: 12
            anchors.rightMargin: 4
            ClearableTextField {
                id: searchField
                objectName: "searchField"
                anchors.left: parent.left
                anchors.right: barAction.left
                anchors.rightMargin: 5
                // Whole pixels, as a layout would place it: a half-pixel offset blurs the text.
                y: Math.round((parent.height - height) / 2)
                controller: page.searchController
                labelText: "搜索(共 " + page.total + " 条记录)"
                hintText: bodyRoot.searchHint
                onChanged: text => page.list.search(text.trim())
                onClear: page.list.invalidate()
            }
            // The kind's own button (the page's barAction), when it has one.
            Loader {
                id: barAction
                anchors.right: refreshButton.left
                y: Math.round((parent.height - height) / 2)
                sourceComponent: page.barAction
            }
            // What pull-to-refresh does, for the keyboard and a mouse without drag.
            ToolButton {
                id: refreshButton
                objectName: "refreshButton"
                anchors.right: filterButton.left
                y: Math.round((parent.height - height) / 2)
                text: Icons.glyph("refresh")
                font.family: Icons.family
                font.pixelSize: 24
                Accessible.name: "刷新"
                onClicked: if (!page.refreshing) page.refresh()
                Hint { text: "刷新 (F5)" }
            }
            ToolButton {
                id: filterButton
                objectName: "filterButton"
                anchors.right: parent.right
                y: Math.round((parent.height - height) / 2)
                text: Icons.glyph("filter_list")
                font.family: Icons.family
                font.pixelSize: 24
                onClicked: page.openFilter()
                Hint { text: bodyRoot.filterActive ? "过滤与排序（已更改）" : "过滤与排序" }
                // Options other than the defaults are in force.
                Rectangle {
                    objectName: "filterActiveDot"
                    visible: bodyRoot.filterActive
                    x: parent.width - width - 8
                    y: 8
                    width: 10
                    height: 10
                    radius: 5
                    color: Theme.accent(bodyRoot.dark)
                    border.width: 2
                    border.color: page.Material.backgroundColor
                }
            }
        }
    }

    // Built when a list is first filtered; a file of its own, like the no-match view.
    Loader {
        id: filterStatus
        z: 1
        y: topBar.height
        width: parent.width
        active: bodyRoot.filterActive
        Component.onCompleted: setSource(Qt.resolvedUrl("ListFilterStatus.qml"), { body: bodyRoot })
    }

    // The count of selected cards and the batch actions, while any card is selected.
    Loader {
        id: selectionBar
        z: 1
        y: topBar.height + (filterStatus.item ? filterStatus.height : 0)
        width: parent.width
        active: bodyRoot.selectedCount > 0
        Component.onCompleted: setSource(Qt.resolvedUrl("ListSelectionBar.qml"), { body: bodyRoot })
    }
    readonly property alias selectionBar: selectionBar

    Item {
        anchors.fill: parent
        anchors.topMargin: topBar.height + (filterStatus.item ? filterStatus.height : 0)
                           + (selectionBar.item ? selectionBar.height : 0)

        // The progress ring, the failure and the no-match views are built only while they
        // show: most starts show the cards or the empty view, and nothing else.
        Loader {
            anchors.centerIn: parent
            active: page.list.status === RecordList.Loading
            sourceComponent: BusyIndicator {
                objectName: "loading"
                running: true
            }
        }

        // The failure and no-match views are files of their own: their controls' types load
        // only when a list first needs them.
        Loader {
            anchors.centerIn: parent
            width: parent.width - 48
            active: page.list.status === RecordList.Failure
            Component.onCompleted: setSource(Qt.resolvedUrl("ListFailureView.qml"), { list: bodyRoot.page.list })
        }

        ListEmpty {
            objectName: "emptyState"
            anchors.fill: parent
            visible: bodyRoot.loaded && page.list.count === 0 && !bodyRoot.noMatch
            title: bodyRoot.emptyTitle
            subtitle: bodyRoot.emptySubtitle
            onTap: page.create()
        }

        Loader {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 420)
            active: bodyRoot.noMatch
            Component.onCompleted: setSource(Qt.resolvedUrl("ListNoMatchView.qml"), { body: bodyRoot })
        }

        ListView {
            id: listView
            objectName: "recordList"
            anchors.fill: parent
            anchors.margins: 4
            visible: bodyRoot.loaded && page.list.count > 0
            model: page.list.model
            reuseItems: true
            boundsBehavior: Flickable.DragOverBounds
            ScrollBar.vertical: ScrollBar {}
            // Dragging the list takes the focus from the search field; such a focus shows
            // no ring until a key moves in the list.
            onMovementStarted: if (searchField.field.activeFocus) {
                pointerFocus = true
                listView.forceActiveFocus()
            }

            // The keyboard's way through the cards: Tab reaches the list, Up/Down, Home/End
            // and PageUp/PageDown move the current card, Enter opens it, Delete asks to
            // delete it. The current card shows the focus ring while the list has the focus.
            activeFocusOnTab: true
            property bool pointerFocus: false
            readonly property bool keyFocus: activeFocus && !pointerFocus
            // A reloaded list has no current card; the focus starts at the first.
            onActiveFocusChanged: {
                if (!activeFocus)
                    pointerFocus = false
                else if (currentIndex < 0 && count > 0)
                    currentIndex = 0
            }
            Keys.onShortcutOverride: event => event.accepted = count > 0 && bodyRoot.listKey(event) !== ""
            Keys.onPressed: event => {
                pointerFocus = false
                const key = bodyRoot.listKey(event)
                if (key === "" || count === 0)
                    return
                event.accepted = true
                if (key === "open") {
                    if (currentItem)
                        openRecord(currentItem.model.record)
                } else if (key === "delete") {
                    if (bodyRoot.selectedCount > 0)
                        bodyRoot.askDeleteSelected()
                    else
                        bodyRoot.askDelete()
                } else if (key === "toggle") {
                    if (currentIndex >= 0)
                        bodyRoot.toggleSelected(currentIndex)
                } else if (key.startsWith("extend")) {
                    const to = { extendUp: currentIndex - 1, extendDown: currentIndex + 1, extendHome: 0,
                                 extendEnd: count - 1 }[key]
                    const from = currentIndex
                    currentIndex = Math.max(0, Math.min(count - 1, to))
                    if (bodyRoot.selectionAnchor < 0)
                        bodyRoot.selectionAnchor = Math.max(0, from)
                    bodyRoot.extendSelection(currentIndex)
                    positionViewAtIndex(currentIndex, ListView.Contain)
                } else {
                    const rows = currentItem ? Math.max(1, Math.floor(height / currentItem.height)) : 1
                    const to = { up: currentIndex - 1, down: currentIndex + 1, home: 0, end: count - 1,
                                 pageUp: currentIndex - rows, pageDown: currentIndex + rows }[key]
                    currentIndex = Math.max(0, Math.min(count - 1, to))
                    positionViewAtIndex(currentIndex, ListView.Contain)
                }
            }
            onDragEnded: if (contentY < -72 && !page.refreshing) page.refresh()

            header: Item {
                width: listView.width
                height: page.refreshing ? 48 : 0
                Loader {
                    anchors.centerIn: parent
                    active: page.refreshing
                    sourceComponent: BusyIndicator {
                        objectName: "refreshIndicator"
                        running: true
                        height: 40
                        width: 40
                    }
                }
            }

            delegate: bodyRoot.card

            function openRecord(record) {
                bodyRoot.page.openRecord(record)
            }

            // A click on a card: Ctrl adds or takes it away, Shift selects up to it; a plain
            // click opens it, or while cards are selected adds or takes it away. A selecting
            // click gives the list the focus, so Ctrl+A, Space and Esc act on it next.
            function cardTapped(row, modifiers) {
                        const mods = modifiers & (Qt.ControlModifier | Qt.ShiftModifier)
                if (mods === Qt.NoModifier && bodyRoot.selectedCount === 0) {
                    const item = itemAtIndex(row)
                    if (item)
                        openRecord(item.model.record)
                    return
                }
                if (mods & Qt.ShiftModifier)
                    bodyRoot.extendSelection(row)
                else
                    bodyRoot.toggleSelected(row)
                currentIndex = row
                if (!activeFocus) {
                    pointerFocus = true
                    forceActiveFocus(Qt.MouseFocusReason)
                }
            }
        }

        RoundButton {
            id: addButton
            objectName: "addButton"
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 20
            width: 56
            height: 56
            Material.background: Material.accentColor
            Material.foreground: Theme.onAccent(bodyRoot.dark)
            text: Icons.glyph("add")
            // Drawn here: Material's own disc is a layer with a shader shadow, and the
            // software renderer draws neither, which left only a faint "+" on the cards.
            background: Item {
                Rectangle {
                    anchors.fill: parent
                    anchors.topMargin: 3
                    radius: width / 2
                    color: "#40000000"
                }
                Rectangle {
                    anchors.fill: parent
                    anchors.bottomMargin: 2
                    radius: width / 2
                    color: addButton.down ? Qt.darker(addButton.Material.accentColor, 1.2)
                         : addButton.hovered ? Qt.lighter(addButton.Material.accentColor, 1.1)
                         : addButton.Material.accentColor
                }
            }
            font.family: Icons.family
            font.pixelSize: 26
            onClicked: page.create()
            Hint { text: "新建 (Ctrl+N)"; besideLeft: true }
        }
    }
}
