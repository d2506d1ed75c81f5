import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The spreadsheet import: the template, the import of a workbook (hs1 LiuYao, hs2 BaZi,
// hs3 QiMen) and clearing all records of one kind.
Page {
    id: page
    objectName: "excelImportPage"

    readonly property bool dark: Material.theme === Material.Dark
    // Indexed by RecordKind.
    readonly property var kinds: [
        { label: "六爻", list: AppContainer.liuyaoList },
        { label: "八字", list: AppContainer.baziList },
        { label: "奇门", list: AppContainer.qimenList }
    ]
    readonly property alias clearDialog: clearDialog
    // The kind the open clear dialog asks about.
    property int clearing: RecordKind.Liuyao

    function _downloadTemplateFile() {
        templateDialog.openAt(DataExchange.suggestedFile("template.xlsx"))
    }
    function _importExcel() { workbookDialog.openAt("") }
    function askClear(kind) {
        clearing = kind
        clearDialog.title = "清空" + kinds[kind].label + "数据"
        clearDialog.open()
    }
    function _clearLiuyaoData() { clearKind(RecordKind.Liuyao) }
    function _clearBaziData() { clearKind(RecordKind.Bazi) }
    function _clearQimenData() { clearKind(RecordKind.Qimen) }
    function clearKind(kind) {
        kinds[kind].list.clear()
        Messages.show("已清空" + kinds[kind].label + "数据", 4000)
    }

    // The steps after a dialog, apart so that tests can run them on a chosen path.
    function saveTemplateTo(url) {
        const failure = DataExchange.saveResource(":/qt/qml/App/assets/template.xlsx", url)
        if (failure !== "")
            Messages.show(failure, 4000, true)
    }
    // `done` (optional) runs once the result messages are shown.
    function importFrom(url, done) {
        Messages.show("数据导入中，请稍候...", 4000)
        // The answer may come after this page has closed: it keeps its own references.
        const messages = Messages
        const exchange = DataExchange
        DataExchange.importExcel(url, function(result) {
            if (result.error !== undefined) {
                messages.show("解析Excel源文件失败，请检查格式\n" + result.error, 4000, true)
            } else {
                for (const sheet of result.sheets) {
                    const failed = sheet.error !== undefined
                    messages.show(exchange.sheetMessage(sheet), failed ? 4000 : 2000, failed)
                }
            }
            if (done)
                done()
        })
    }

    header: PageBar { title: "数据导入" }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 640)
        spacing: 24

        Label {
            text: "请严格按照模板格式填写数据，否则会导入失败！"
            font.pointSize: 18
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true
        }
        Flow {
            spacing: 16
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: parent.width
            Repeater {
                model: page.kinds.length
                Button {
                    required property int index
                    objectName: "clearButton" + index
                    text: "清空" + page.kinds[index].label + "数据"
                    Material.foreground: Theme.red(page.dark)
                    onClicked: page.askClear(index)
                }
            }
        }
        Button {
            objectName: "templateButton"
            flat: false
            text: "下载模板文件"
            Layout.alignment: Qt.AlignHCenter
            onClicked: page._downloadTemplateFile()
        }
        PrimaryButton {
            objectName: "importButton"
            text: "导入Excel"
            font.capitalization: Font.MixedCase
            enabled: !DataExchange.importing
            Layout.alignment: Qt.AlignHCenter
            Component.onCompleted: forceActiveFocus()
            onClicked: page._importExcel()
        }
        BusyIndicator {
            objectName: "importBusy"
            running: DataExchange.importing
            visible: running
            Layout.alignment: Qt.AlignHCenter
        }
    }

    ConfirmDialog {
        id: clearDialog
        objectName: "clearDialog"
        text: "确定要清空数据吗？"
        onConfirmed: page.clearKind(page.clearing)
    }
    FileChooser {
        id: templateDialog
        title: "保存模板文件"
        saveMode: true
        defaultSuffix: "xlsx"
        filters: [{ label: "Excel 文件 (*.xlsx)", patterns: ["*.xlsx"] }]
        onChosen: file => page.saveTemplateTo(file)
    }
    FileChooser {
        id: workbookDialog
        title: "选择Excel源文件"
        filters: [{ label: "Excel 文件 (*.xlsx)", patterns: ["*.xlsx"] }, { label: "所有文件", patterns: [] }]
        onChosen: file => page.importFrom(file)
    }
}
