import QtQuick
import QtQuick.Controls
import QtTest
import App
import "find_item.js" as Finder

// A chart leaving the app from its screen: the "更多" menu and its keys, the save dialog
// with the proposed name and the image's "深色" option, the file written and said, the
// question before a file is replaced, and the print dialog on a machine without printers.
TestCase {
    id: test
    name: "ChartExport"
    when: windowShown
    width: 1100
    height: 900

    property var app: null
    property string root: documentsPath + "/exports"

    Component {
        id: appComponent
        MyApp { width: 1100; height: 900 }
    }

    function find(objectName, from) { return Finder.find(app.contentItem, app.Overlay.overlay, objectName, from) }
    function waitFind(objectName, from) {
        tryVerify(() => find(objectName, from) !== null, 3000, objectName + " never showed")
        return find(objectName, from)
    }
    function settle(depth) {
        tryCompare(Router.stack, "depth", depth)
        tryCompare(Router.stack, "busy", false)
    }
    function shownMessages() {
        return [Messages.current].concat(Messages.pending.map(e => e.text)).filter(t => t !== "")
    }
    function typeText(text) {
        for (const c of text)
            keyClick(c)
    }

    // A LiuYao chart cast from its form (Enter casts with what the form starts from).
    function castLiuyao() {
        app.navigation().select(0)
        keyClick(Qt.Key_N, Qt.ControlModifier)
        settle(2)
        const page = Router.stack.currentItem
        keyClick(Qt.Key_Return)
        tryCompare(page, "showingChart", true)
        tryCompare(page, "canExport", true)
        return page
    }

    function initTestCase() {
        app = appComponent.createObject(null)
        app.show()
        verify(files.makeFolder(root))
    }

    function init() {
        app.requestActivate()
        tryVerify(() => app.active)
        Messages.clearAll()
    }

    function cleanup() {
        for (const popup of [Router.stack.currentItem && Router.stack.currentItem.imageChooser,
                             Router.stack.currentItem && Router.stack.currentItem.pdfChooser,
                             Router.stack.currentItem && Router.stack.currentItem.printDialog])
            if (popup && popup.opened)
                popup.close()
        while (Router.stack.depth > 1)
            Router.stack.pop(null, StackView.Immediate)
        AppContainer.liuyaoCreate.reset()
        tryVerify(() => !ChartExporter.busy)
    }

    // The menu of the app bar lists the three ways out; each opens its dialog, the image's
    // with the proposed name selected up to its suffix and "深色" off.
    function test_menuOpensTheSaveDialogWithTheProposedName() {
        const page = castLiuyao()
        const more = waitFind("moreActions", page)
        mouseClick(more)
        const menu = page.header.moreMenu
        tryCompare(menu, "opened", true)
        const item = waitFind("exportImageAction")
        compare(item.text, "导出图片 (Ctrl+E)")
        verify(find("exportPdfAction") !== null)
        verify(find("printAction") !== null)
        mouseClick(item)
        const chooser = page.imageChooser
        tryCompare(chooser, "opened", true)
        const proposed = ChartExporter.proposedFileName(page.draft.draft, "png")
        verify(proposed.endsWith(".png"))
        compare(chooser.fileName, proposed)
        compare(chooser.folder, ChartExporter.lastFolder())
        const name = find("chooserName", chooser.contentItem)
        tryVerify(() => name.activeFocus)
        compare(name.selectedText, proposed.slice(0, -4))
        const dark = find("darkOption", chooser.contentItem)
        verify(dark !== null)
        compare(dark.checked, false)
    }

    // A question typed on the LiuYao chart and not yet saved names the file and heads the
    // chart, as it does the copied text.
    function test_typedQuestionIsExported() {
        const page = castLiuyao()
        const field = waitFind("questionField", page)
        field.text = "问新工作"
        keyClick(Qt.Key_E, Qt.ControlModifier)
        const chooser = page.imageChooser
        tryCompare(chooser, "opened", true)
        verify(chooser.fileName.startsWith("问新工作"), chooser.fileName)
        compare(page.exportRecord().question, "问新工作")
        verify(page.draft.draft.question !== "问新工作")
    }

    // The image is written where the dialog says, "深色" taken along, and the screen says so;
    // the folder is proposed again next time.
    function test_imageIsWrittenAndSaid() {
        const page = castLiuyao()
        keyClick(Qt.Key_E, Qt.ControlModifier)
        const chooser = page.imageChooser
        tryCompare(chooser, "opened", true)
        chooser.goTo(root)
        const name = find("chooserName", chooser.contentItem)
        name.forceActiveFocus()
        name.selectAll()
        typeText("chart-dark")
        const dark = find("darkOption", chooser.contentItem)
        mouseClick(dark)
        compare(dark.checked, true)
        keyClick(Qt.Key_Return)
        tryCompare(chooser, "opened", false)
        tryVerify(() => shownMessages().indexOf("已导出图片：chart-dark.png") >= 0, 10000, shownMessages().join(" | "))
        verify(files.hash(root + "/chart-dark.png") !== "")
        compare(ChartExporter.lastFolder(), root)
        // Ctrl+E again: the same folder, the proposed name.
        tryCompare(chooser, "visible", false)
        keyClick(Qt.Key_E, Qt.ControlModifier)
        tryCompare(chooser, "opened", true)
        compare(chooser.folder, root)
        compare(chooser.fileName, ChartExporter.proposedFileName(page.draft.draft, "png"))
        compare(find("darkOption", chooser.contentItem).checked, false)
    }

    // Saving the PDF over an existing file asks first, with 取消 focused; 取消 keeps the file.
    function test_pdfAsksBeforeReplacing() {
        verify(files.write(root + "/same.pdf", "old"))
        const before = files.hash(root + "/same.pdf")
        const page = castLiuyao()
        page.exportPdf()
        const chooser = page.pdfChooser
        tryCompare(chooser, "opened", true)
        chooser.goTo(root)
        const name = find("chooserName", chooser.contentItem)
        name.forceActiveFocus()
        name.selectAll()
        typeText("same")
        compare(chooser.fileName, "same")
        keyClick(Qt.Key_Return)
        compare(chooser.problem, "")
        const question = chooser.replaceQuestion
        tryCompare(question, "visible", true)
        const cancel = find("cancelButton", question.footer)
        tryVerify(() => cancel.activeFocus)
        keyClick(Qt.Key_Return)
        tryCompare(question, "visible", false)
        compare(files.hash(root + "/same.pdf"), before)
        // Replacing it writes the chart.
        keyClick(Qt.Key_Return)
        tryCompare(question, "visible", true)
        mouseClick(find("okButton", question.footer))
        tryVerify(() => shownMessages().indexOf("已导出PDF：same.pdf") >= 0, 10000, shownMessages().join(" | "))
        verify(files.hash(root + "/same.pdf") !== before)
    }

    // A folder that cannot take the file: the reason is shown, nothing is claimed written.
    function test_failureIsSaid() {
        const page = castLiuyao()
        page.exporting = true
        ChartExporter.exportPdf([page.draft.draft], "file://" + root + "/missing/x.pdf")
        tryVerify(() => shownMessages().some(t => t.startsWith("导出失败：") && t.indexOf("不存在") > 0), 10000,
                  shownMessages().join(" | "))
    }

    // Ctrl+P opens the app's print dialog; this machine has no printer, so it says so and
    // offers the PDF, which opens the PDF's save dialog.
    function test_printWithoutPrinterOffersPdf() {
        const page = castLiuyao()
        keyClick(Qt.Key_P, Qt.ControlModifier)
        const dialog = page.printDialog
        tryCompare(dialog, "opened", true)
        compare(dialog.hasPrinter, false)
        const note = find("noPrinter", dialog.contentItem)
        verify(note !== null)
        verify(note.text.indexOf("未找到打印机") === 0)
        const pdf = find("printExportPdf", dialog.footer)
        tryVerify(() => pdf.activeFocus)
        keyClick(Qt.Key_Return)
        tryCompare(dialog, "opened", false)
        tryCompare(page.pdfChooser, "opened", true)
        verify(page.pdfChooser.fileName.endsWith(".pdf"))
        keyClick(Qt.Key_Escape)
        tryCompare(page.pdfChooser, "opened", false)
        compare(Router.stack.depth, 2)
    }

    // The menu by keys: Tab reaches "更多", Space opens it, the arrows and Enter choose.
    function test_menuByKeys() {
        const page = castLiuyao()
        const more = waitFind("moreActions", page)
        verify(more.activeFocusOnTab)
        more.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Space)
        const menu = page.header.moreMenu
        tryCompare(menu, "opened", true)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        tryCompare(page.pdfChooser, "opened", true)
        keyClick(Qt.Key_Escape)
        tryCompare(page.pdfChooser, "visible", false)
    }

    // The input form has no chart to export: the keys do nothing there.
    function test_keysNeedAChart() {
        app.navigation().select(0)
        keyClick(Qt.Key_N, Qt.ControlModifier)
        settle(2)
        const page = Router.stack.currentItem
        compare(page.canExport, false)
        keyClick(Qt.Key_E, Qt.ControlModifier)
        keyClick(Qt.Key_P, Qt.ControlModifier)
        verify(!page.imageChooser || !page.imageChooser.opened)
        verify(!page.printDialog || !page.printDialog.opened)
        compare(find("moreActions", page), null)
    }
}
