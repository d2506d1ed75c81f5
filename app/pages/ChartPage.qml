import QtQuick
import QtQuick.Controls
import App

// What every chart screen shares: the app bar (back, title, copy, save, delete), the input form
// that turns into the chart, the question before unsaved work is dropped, the save that
// closes the screen once the record is stored, and the delete question. A kind's page sets
// its title, list, draft, input and chart components, and what counts as unsaved; its
// input and chart switch `showingChart`, and its chart's `trySave()` ends in `store(record)`.
Page {
    id: page

    // The stored record the screen was opened with, or null for a new chart.
    property var record: null
    // The chart shows (else the input form): at once for a stored record, after the form's
    // "开始" for a new one.
    property bool showingChart: record !== null
    // The kind's draft holder (AppContainer's) and record list.
    property RecordDraft draft: null
    property var list: null
    // Shown beside the title while the chart shows (BaZi: the person's name).
    property string barName: ""
    property bool barNameShown: false
    // The input form and the chart, each built only while it shows.
    property Component inputComponent
    property Component chartComponent
    // The input fades out and the chart fades in (300 ms) instead of one replacing the other.
    property bool crossFade: false
    // What would be lost by leaving; the kind says.
    property bool unsaved: false

    readonly property var input: inputLoader.item
    readonly property var panel: panelLoader.item
    // The delete question is built with the screen, or on first use where the kind says so
    // (QiMen: a chart that is only looked at never pays for it).
    property bool deleteOnDemand: false
    readonly property var deleteDialog: deleteLoader.item
    readonly property alias leaveGuard: leaveGuard
    readonly property alias saving: saver.saving
    // Ctrl+S and the app bar's save button work while the chart shows.
    readonly property bool canSave: showingChart && panel !== null
    // So do Ctrl+C and "复制文字": the chart on screen, saved or not, as text.
    readonly property bool canCopy: showingChart && panel !== null

    // The chart as text on the clipboard. A chart whose question is typed on the screen
    // (LiuYao keeps it there until saved) names it as `sheetTitle`.
    function copyText() {
        if (!canCopy)
            return
        const title = panel.sheetTitle !== undefined ? panel.sheetTitle : undefined
        if (copier.copy(draft, title))
            Messages.show("已复制", 1500, true)
    }

    // Made with the screen: from then on a field with nothing selected passes Ctrl+C on.
    readonly property QtObject copier: ChartText

    // While no text is selected, Ctrl+C copies the chart (ChartText lets a focused field
    // with nothing selected pass the key on); a modal dialog on top blocks it.
    Shortcut {
        sequences: [StandardKey.Copy]
        enabled: page.canCopy && page.visible
        onActivated: page.copyText()
    }
    // The chart as it shows can leave the app (image, PDF, print) while it shows.
    readonly property bool canExport: showingChart && panel !== null && draft !== null
    // The save and print dialogs are built the first time they are asked for: most charts
    // are only looked at, and built with the screen the three doubled its opening time.
    property var imageChooser: null
    property var pdfChooser: null
    property var printDialog: null
    // An export this screen started is under way or just ended (its messages are its own).
    property bool exporting: false

    // The record the exports draw: the draft, with a question typed on the chart screen
    // and not yet saved (LiuYao's `sheetTitle`), as the copied text has it.
    function exportRecord() {
        const value = draft.draft
        if (panel && panel.sheetTitle !== undefined && value.copyWith)
            return value.copyWith({ question: panel.sheetTitle })
        return value
    }

    function exportImage() {
        if (!canExport || ChartExporter.busy)
            return
        if (!imageChooser)
            imageChooser = imageChooserComponent.createObject(page)
        imageChooser.openLight(ChartExporter.proposedFile(exportRecord(), "png"))
    }
    function exportPdf() {
        if (!canExport || ChartExporter.busy)
            return
        if (!pdfChooser)
            pdfChooser = pdfChooserComponent.createObject(page)
        pdfChooser.openAt(ChartExporter.proposedFile(exportRecord(), "pdf"))
    }
    function printChart() {
        if (!canExport || ChartExporter.busy)
            return
        if (!printDialog)
            printDialog = printDialogComponent.createObject(page)
        printDialog.openFor(exportRecord())
    }

    // Ctrl+S and the bar's save button: the chart checks what it holds and saves.
    function saveNow() {
        if (panel)
            panel.trySave()
    }

    // Hands a record to the list; the screen closes once it is stored.
    function store(value) {
        if (!saver.saving)
            saver.save(value)
    }

    function askDelete() {
        deleteLoader.active = true
        deleteDialog.open()
    }

    function remove() {
        page.list.remove(page.record)
        Router.pop()
    }

    RecordSaver {
        id: saver
        list: page.list
        onDone: {
            page.draft.reset()
            Router.pop()
        }
    }

    // A moment the draft refused (invalid or out of range) is said, never dropped silently.
    Connections {
        target: page.draft
        function onDateRefused(message) { Messages.show(message, 2000, true) }
    }

    // The kind's name, as the page's `title`.
    header: ChartPageBar {
        title: page.title
        name: page.barName
        nameShown: page.barNameShown
        canCopy: page.canCopy
        canSave: page.canSave
        canDelete: page.record !== null
        onCopyClicked: page.copyText()
        canExport: page.canExport
        onSaveClicked: page.saveNow()
        onDeleteClicked: page.askDelete()
        onExportImageClicked: page.exportImage()
        onExportPdfClicked: page.exportPdf()
        onPrintClicked: page.printChart()
    }

    Component {
        id: imageChooserComponent
        FileChooser {
            objectName: "imageChooser"
            title: "导出图片"
            saveMode: true
            defaultSuffix: "png"
            filters: [{ label: "PNG 图片 (*.png)", patterns: ["*.png"] }]
            options: CheckBox {
                id: darkOption
                objectName: "darkOption"
                text: "深色"
                Accessible.name: "深色背景"
            }
            // Each export starts in the light palette.
            function openLight(file) {
                darkOption.checked = false
                openAt(file)
            }
            onChosen: file => {
                page.exporting = true
                ChartExporter.exportImage(page.exportRecord(), file, darkOption.checked)
            }
        }
    }

    Component {
        id: pdfChooserComponent
        FileChooser {
            objectName: "pdfChooser"
            title: "导出PDF"
            saveMode: true
            defaultSuffix: "pdf"
            filters: [{ label: "PDF 文件 (*.pdf)", patterns: ["*.pdf"] }]
            onChosen: file => {
                page.exporting = true
                ChartExporter.exportPdf([page.exportRecord()], file)
            }
        }
    }

    Component {
        id: printDialogComponent
        ChartPrintDialog {
            onExportPdfInstead: page.exportPdf()
            onPrintRequested: (printerName, copies) => {
                page.exporting = true
                ChartExporter.print([page.exportRecord()], printerName, copies)
            }
        }
    }

    // The pending message while a file is written, then what came of it.
    ChartExportReport {
        enabled: page.exporting
        onEnded: page.exporting = false
    }

    Loader {
        id: inputLoader
        anchors.fill: parent
        active: !page.showingChart || (page.crossFade && opacity > 0)
        opacity: page.crossFade && page.showingChart ? 0 : 1
        visible: opacity > 0
        Behavior on opacity {
            enabled: page.crossFade
            NumberAnimation { duration: 300 }
        }
        sourceComponent: page.inputComponent
    }

    Loader {
        id: panelLoader
        anchors.fill: parent
        active: page.showingChart
        opacity: page.crossFade && !page.showingChart ? 0 : 1
        Behavior on opacity {
            enabled: page.crossFade
            NumberAnimation { duration: 300 }
        }
        sourceComponent: page.chartComponent
    }

    Loader {
        id: deleteLoader
        active: !page.deleteOnDemand
        sourceComponent: ConfirmDialog {
            objectName: "deleteDialog"
            text: "确定要删除吗？"
            onConfirmed: page.remove()
        }
    }

    UnsavedGuard {
        id: leaveGuard
        unsaved: page.unsaved
    }
}
