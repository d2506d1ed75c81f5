import QtQuick
import QtQuick.Controls
import QtTest
import App
import "find_item.js" as Finder

// Selecting cards in the record lists of the three kinds, on a real store: Ctrl-click adds
// or takes away, Shift-click selects up to a card, Space and Shift+arrows do the same by
// keys, Ctrl+A selects all, Esc none; the bar counts them; Delete asks once
// ("删除所选的 N 条记录？", "取消" focused) and deletes exactly the selected records.
TestCase {
    name: "ListSelection"
    when: windowShown
    width: 1100
    height: 700

    property var app: null

    Component {
        id: appComponent
        MyApp { width: 1100; height: 700 }
    }

    readonly property int rows: 8
    function createdAt(i) { return ChineseCalendar.makeDateTime(2025, 1, 1, 8, i) }

    readonly property var kinds: ({
        liuyao: {
            tab: 0, list: "liuyaoList", count: "liuyaoCount", key: "question",
            row: i => ({ question: "问事" + i, zhuaGua: "坤", summary: "", ganZhiDate: "丙寅-甲子",
                         yaoList: ["shaoyin", "shaoyin", "shaoyin", "shaoyin", "shaoyin", "shaoyin"],
                         createdAt: createdAt(i) })
        },
        bazi: {
            tab: 1, list: "baziList", count: "baziCount", key: "name",
            row: i => ({ name: "命主" + i, siZhu: "甲子 丙寅 甲子 甲子", createdAt: createdAt(i) })
        },
        qimen: {
            tab: 2, list: "qimenList", count: "qimenCount", key: "question",
            row: i => ({ date: ChineseCalendar.makeDateTime(2024, 1, 1, 12, 5), question: "问卦" + i,
                         createdAt: createdAt(i) })
        }
    })

    function find(objectName, from) { return Finder.find(app.contentItem, app.Overlay.overlay, objectName, from) }
    function findIn(popup, objectName) {
        return find(objectName, popup.contentItem) || (popup.footer && find(objectName, popup.footer))
    }
    function listPage(kind) { return app.navigation().pages.children[kinds[kind].tab] }

    function initTestCase() {
        app = appComponent.createObject(null)
        app.show()
        app.requestActivate()
        tryVerify(() => app.active)
    }
    function cleanup() {
        while (Router.stack.depth > 1)
            Router.stack.pop(null, StackView.Immediate)
    }

    function showRecords(kind) {
        const k = kinds[kind]
        app.navigation().select(k.tab)
        const holder = AppContainer[k.list]
        tryCompare(holder, "status", RecordList.Data)
        holder.clearSelection()
        holder.clear()
        tryCompare(AppContainer, k.count, 0)
        const records = []
        for (let i = 0; i < rows; ++i)
            records.push(k.row(i))
        holder.addList(records)
        tryCompare(AppContainer, k.count, rows)
        const page = listPage(kind)
        tryVerify(() => page.listView !== null && page.listView.visible && page.listView.count === rows)
        return page.listView
    }

    // The keys (question or name) of the selected rows, in list order.
    function selectedKeys(kind) {
        return AppContainer[kinds[kind].list].selectedRecords().map(r => r[kinds[kind].key])
    }
    function keyAt(kind, view, row) { return view.itemAtIndex(row).model[kinds[kind].key] }
    function click(view, row, modifiers) {
        view.positionViewAtIndex(row, ListView.Contain)
        const card = view.itemAtIndex(row)
        mouseClick(card, card.width / 2, card.height / 2, Qt.LeftButton, modifiers)
    }

    function test_selection_data() {
        return [{ tag: "liuyao", kind: "liuyao" }, { tag: "bazi", kind: "bazi" }, { tag: "qimen", kind: "qimen" }]
    }
    function test_selection(data) {
        const view = showRecords(data.kind)
        const page = listPage(data.kind)
        const holder = AppContainer[kinds[data.kind].list]
        const body = view.parent.parent
        const keyOf = row => keyAt(data.kind, view, row)

        // Ctrl-click two cards: both checked, the bar counts two, nothing opened.
        click(view, 1, Qt.ControlModifier)
        click(view, 3, Qt.ControlModifier)
        compare(Router.stack.depth, 1)
        compare(holder.selectedCount, 2)
        compare(selectedKeys(data.kind), [keyOf(1), keyOf(3)])
        verify(view.itemAtIndex(1).selected && !view.itemAtIndex(2).selected)
        verify(findChild(view.itemAtIndex(3), "cardCheck") !== null)
        tryVerify(() => find("selectionCountText") !== null)
        compare(find("selectionCountText").text, "已选 2 条")

        // Shift-click selects from the last clicked card up to this one.
        click(view, 5, Qt.ShiftModifier)
        compare(selectedKeys(data.kind), [keyOf(1), keyOf(3), keyOf(4), keyOf(5)])
        // While cards are selected, a plain click takes one away instead of opening it.
        click(view, 1, Qt.NoModifier)
        compare(Router.stack.depth, 1)
        compare(selectedKeys(data.kind), [keyOf(3), keyOf(4), keyOf(5)])
        // Ctrl-click on a selected card takes it away.
        click(view, 4, Qt.ControlModifier)
        compare(selectedKeys(data.kind), [keyOf(3), keyOf(5)])

        // Esc ends the selection and stays on the list; the bar goes.
        keyClick(Qt.Key_Escape)
        compare(holder.selectedCount, 0)
        compare(Router.stack.depth, 1)
        tryCompare(body.selectionBar, "item", null)
        verify(!view.itemAtIndex(3).selected)
        // With nothing selected a click opens the record again.
        click(view, 2, Qt.NoModifier)
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        keyClick(Qt.Key_Escape)
        tryCompare(Router.stack, "depth", 1)
        tryCompare(Router.stack, "busy", false)

        // By keys: Space takes the current card, Shift+Down extends, Ctrl+A takes all.
        view.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Home)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Space)
        compare(selectedKeys(data.kind), [keyOf(1)])
        keyClick(Qt.Key_Down, Qt.ShiftModifier)
        keyClick(Qt.Key_Down, Qt.ShiftModifier)
        compare(view.currentIndex, 3)
        compare(selectedKeys(data.kind), [keyOf(1), keyOf(2), keyOf(3)])
        keyClick(Qt.Key_A, Qt.ControlModifier)
        compare(holder.selectedCount, rows)
        keyClick(Qt.Key_Escape)
        compare(holder.selectedCount, 0)

        // Ctrl+A in the search field selects its text, not the cards.
        const field = find("searchField", page).field
        mouseClick(field)
        tryVerify(() => field.activeFocus)
        keyClick(Qt.Key_A, Qt.ControlModifier)
        compare(holder.selectedCount, 0)

        // Delete with a selection asks once for all of them, "取消" focused: Enter keeps them.
        click(view, 0, Qt.ControlModifier)
        click(view, 2, Qt.ControlModifier)
        click(view, 6, Qt.ControlModifier)
        const doomed = selectedKeys(data.kind)
        verify(view.activeFocus, "a selecting click gives the list the focus")
        keyClick(Qt.Key_Delete)
        let dialog = body.deleteSelectedDialog
        tryCompare(dialog, "opened", true)
        compare(findIn(dialog, "confirmText").text, "删除所选的 3 条记录？")
        verify(findIn(dialog, "cancelButton").activeFocus)
        keyClick(Qt.Key_Return)
        tryCompare(dialog, "visible", false)
        compare(holder.count, rows)
        compare(holder.selectedCount, 3)

        // The bar's delete button, then "确定": exactly those three go, in one write.
        mouseClick(find("deleteSelectedButton"))
        dialog = body.deleteSelectedDialog
        tryCompare(dialog, "opened", true)
        mouseClick(findIn(dialog, "okButton"))
        tryCompare(AppContainer, kinds[data.kind].count, rows - 3)
        tryCompare(holder, "count", rows - 3)
        tryCompare(dialog, "visible", false)
        compare(holder.selectedCount, 0)
        for (let i = 0; i < view.count; ++i)
            verify(doomed.indexOf(keyOf(i)) < 0, keyOf(i) + " was not selected")
    }

    // The selection follows the records, not the rows: a write elsewhere keeps it, a search
    // that hides a selected card takes it out of the selection.
    function test_selectionKeptAcrossReloads() {
        const view = showRecords("bazi")
        const holder = AppContainer.baziList
        click(view, 2, Qt.ControlModifier)
        click(view, 5, Qt.ControlModifier)
        const kept = selectedKeys("bazi")
        compare(kept.length, 2)
        holder.add(kinds.bazi.row(99))
        tryCompare(holder, "count", rows + 1)
        tryCompare(holder, "status", RecordList.Data)
        compare(selectedKeys("bazi"), kept)

        holder.search(kept[0])
        tryCompare(holder, "count", 1)
        compare(selectedKeys("bazi"), [kept[0]])
        holder.invalidate()
        tryCompare(holder, "count", rows + 1)
        compare(selectedKeys("bazi"), [kept[0]])
        holder.clearSelection()
    }

    // The selected cards to a workbook from the bar: importing it into an emptied list
    // brings back exactly those records.
    function test_exportSelectionToWorkbook() {
        const view = showRecords("qimen")
        const holder = AppContainer.qimenList
        const body = view.parent.parent
        click(view, 1, Qt.ControlModifier)
        click(view, 4, Qt.ControlModifier)
        const chosen = selectedKeys("qimen")
        compare(chosen.length, 2)

        mouseClick(find("exportSelectedWorkbookButton"))
        tryVerify(() => body.workbookChooser !== null && body.workbookChooser.opened)
        body.workbookChooser.close()
        tryCompare(body.workbookChooser, "visible", false)
        const url = "file://" + documentsPath + "/selection.xlsx"
        let result = null
        body.exportSelectedWorkbookTo(url, r => result = r)
        tryVerify(() => result !== null, 10000)
        verify(result.ok, result.message)
        compare(result.message, "已导出 2 条记录")

        holder.clearSelection()
        holder.clear()
        tryCompare(holder, "count", 0)
        let imported = null
        DataExchange.importExcel(url, r => imported = r)
        tryVerify(() => imported !== null, 10000)
        tryCompare(holder, "count", 2)
        tryCompare(holder, "status", RecordList.Data)
        const back = []
        for (let i = 0; i < holder.count; ++i)
            back.push(holder.model.data(holder.model.index(i, 0), 256).question)
        compare(back.sort(), chosen.slice().sort())
    }

    // The selected cards as one PDF from the bar: the proposed name counts them, and the
    // export ends with "已导出PDF" and the way to open it.
    function test_exportSelectionToPdf() {
        const view = showRecords("bazi")
        const body = view.parent.parent
        click(view, 0, Qt.ControlModifier)
        click(view, 2, Qt.ControlModifier)
        click(view, 3, Qt.ControlModifier)
        mouseClick(find("exportSelectedPdfButton"))
        tryVerify(() => body.pdfChooser !== null && body.pdfChooser.opened)
        const proposed = decodeURIComponent(ChartExporter.proposedBatchFile(AppContainer.baziList.selectedRecords(), "pdf").toString())
        verify(/\/八字 3条 \d{4}-\d{2}-\d{2}\.pdf$/.test(proposed), proposed)
        body.pdfChooser.close()
        tryCompare(body.pdfChooser, "visible", false)

        body.exportSelectedPdfTo("file://" + documentsPath + "/selection.pdf")
        tryVerify(() => !body.exportingPdf, 20000)
        tryVerify(() => Messages.current.startsWith("已导出PDF"), 5000, Messages.current)
        compare(Messages.currentStyle.action.label, "打开")
        AppContainer.baziList.clearSelection()
        // The message and its button would stand over the cards the next case clicks.
        Messages.clearAll()
        tryVerify(() => !findChild(app, "messageBubble").visible)
    }
}
