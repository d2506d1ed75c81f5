import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The app's own print dialog: the printer, the copies, a preview of the page as it will
// print, and 打印/取消. Qt's QPrintDialog is a Widgets dialog and needs a QApplication, which
// this Qt Quick app (a QGuiApplication) does not create; starting one only for printing would
// load Widgets at every start and draw a dialog in another look. Printing itself goes through
// QPrinter (Qt Print Support), which needs no Widgets. Without a printer the dialog says so
// and offers the PDF instead.
AppDialog {
    id: dialog
    objectName: "printDialog"

    // The record value whose chart is printed.
    property var record: null
    property var printers: []
    readonly property bool hasPrinter: printers.length > 0
    property url preview: ""

    signal exportPdfInstead()
    signal printRequested(string printerName, int copies)

    title: "打印"
    width: Math.min(parent ? parent.width - 32 : 560, 560)
    // Tall enough for the preview; without a printer only as tall as its note.
    height: hasPrinter ? Math.min(parent ? parent.height - 32 : 640, 680) : implicitHeight

    function openFor(value) {
        record = value
        printers = ChartExporter.printers()
        preview = hasPrinter ? ChartExporter.pagePreview(value) : ""
        copiesBox.value = 1
        printerBox.currentIndex = 0
        open()
    }

    function printNow() {
        if (!hasPrinter)
            return
        close()
        printRequested(printers[printerBox.currentIndex], copiesBox.value)
    }

    onOpened: {
        if (hasPrinter)
            printerBox.forceActiveFocus(Qt.TabFocusReason)
        else
            exportButton.forceActiveFocus(Qt.TabFocusReason)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12

        Label {
            objectName: "noPrinter"
            visible: !dialog.hasPrinter
            text: "未找到打印机。可以先导出PDF，再用其他设备打印。"
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }

        GridLayout {
            visible: dialog.hasPrinter
            columns: 2
            columnSpacing: 12
            Layout.fillWidth: true
            Label { text: "打印机" }
            ComboBox {
                id: printerBox
                objectName: "printerBox"
                model: dialog.printers
                Accessible.name: "打印机"
                Layout.fillWidth: true
            }
            Label { text: "份数" }
            SpinBox {
                id: copiesBox
                objectName: "copiesBox"
                from: 1
                to: 99
                value: 1
                editable: true
                Accessible.name: "份数"
            }
        }

        // The page as it will print: A4 with its margins.
        Rectangle {
            visible: dialog.hasPrinter
            color: Theme.cardBorder(dialog.dark)
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 120
            Image {
                objectName: "printPreview"
                anchors.fill: parent
                anchors.margins: 8
                source: dialog.preview
                fillMode: Image.PreserveAspectFit
                smooth: true
                asynchronous: true
                Accessible.name: "打印预览"
            }
        }
    }

    footer: DialogButtonBox {
        DialogButton {
            objectName: "printCancel"
            text: "取消"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole
        }
        DialogButton {
            id: exportButton
            objectName: "printExportPdf"
            visible: !dialog.hasPrinter
            text: "导出PDF"
            DialogButtonBox.buttonRole: DialogButtonBox.ActionRole
            onClicked: {
                dialog.close()
                dialog.exportPdfInstead()
            }
        }
        DialogButton {
            objectName: "printAccept"
            visible: dialog.hasPrinter
            text: "打印"
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
        onAccepted: dialog.printNow()
        onRejected: dialog.close()
    }
}
