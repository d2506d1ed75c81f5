import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The Mine tab: the account entry, the store file's backup and restore, the spreadsheet
// import and export, the about links and the settings.
Page {
    id: page
    objectName: "minePage"

    readonly property bool dark: Material.theme === Material.Dark

    function _goSettingsPage() { Router.push(Qt.resolvedUrl("SettingsPage.qml")) }
    function _goExcelImportPage() { Router.push(Qt.resolvedUrl("ExcelImportPage.qml")) }
    function _showFullScreenImage() {
        Router.push(Qt.resolvedUrl("FullscreenImagePage.qml"), { image: "assets/images/wechat.png" })
    }
    function _openOfficialWebsite() { Qt.openUrlExternally(AboutLinks.officialSite) }
    function _openPrivacyPolicy() { Qt.openUrlExternally(AboutLinks.privacyPolicy) }
    function _checkUpdate() { Qt.openUrlExternally(AboutLinks.productHome) }

    function _exportDBFile() {
        backupDialog.openAt(DataExchange.suggestedFile(DataExchange.backupFileName()))
    }
    function _importDBFile() { restoreDialog.openAt("") }
    function _exportExcel() {
        excelExportDialog.openAt(DataExchange.suggestedFile(DataExchange.excelExportFileName()))
    }

    // The steps after a dialog, apart so that tests can run them on a chosen path.
    function exportTo(url) {
        const failure = DataExchange.backupStoreFile(url)
        if (failure !== "")
            Messages.show(failure, 4000, true)
    }
    // `done` (optional) runs once the result message is shown.
    function exportExcelTo(url, done) {
        // Shown until the answer replaces it: a large store takes a few seconds.
        Messages.show("正在导出Excel，请稍候...", 600000)
        const messages = Messages
        DataExchange.exportExcel(url, function(result) {
            messages.show(result.message, result.ok ? 2000 : 4000, true)
            if (done)
                done(result)
        })
    }
    function importFrom(url) {
        const result = DataExchange.importStoreFile(url)
        Messages.show(result.message, result.ok ? 2000 : 4000, true)
    }

    header: ToolBar {
        Material.elevation: 0
        Label {
            anchors.centerIn: parent
            text: "我的"
            font.pixelSize: Qt.application.font.pixelSize + 4
            font.weight: Font.Medium
        }
        ToolButton {
            objectName: "settingsButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: Icons.glyph("settings")
            font.family: Icons.family
            font.pixelSize: 22
            Accessible.name: "设置"
            onClicked: page._goSettingsPage()
        }
    }

    ScrollView {
        id: scroll
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: Math.min(scroll.availableWidth - 32, 720)
            x: (scroll.availableWidth - width) / 2
            spacing: 24

            Item { Layout.preferredHeight: 4 }

            MineSection {
                title: "数据同步"
                AccountRow { Layout.fillWidth: true }
            }

            MineSection {
                title: "数据管理"
                EntryRow {
                    objectName: "backupRow"
                    iconName: "backup"
                    title: "数据备份"
                    subtitle: "备份文件可在其它设备导入"
                    onClicked: page._exportDBFile()
                }
                EntryRow {
                    objectName: "restoreRow"
                    iconName: "file_upload"
                    title: "数据库文件导入"
                    subtitle: "导入备份的文件"
                    onClicked: page._importDBFile()
                }
                EntryRow {
                    objectName: "excelRow"
                    iconName: "grid_on"
                    title: "Excel文件导入"
                    subtitle: "导入特定格式的Excel文件"
                    onClicked: page._goExcelImportPage()
                }
                EntryRow {
                    objectName: "excelExportRow"
                    iconName: "file_download"
                    title: "导出Excel"
                    subtitle: DataExchange.exporting ? "正在导出…" : "全部记录导出为Excel文件，可再导入"
                    enabled: !DataExchange.exporting
                    onClicked: page._exportExcel()
                }
            }

            MineSection {
                title: "关于我们"
                EntryRow {
                    objectName: "qrRow"
                    iconName: "chat"
                    title: "微信公众号"
                    subtitle: "扫码关注，获取使用技巧与更新消息"
                    onClicked: page._showFullScreenImage()
                }
                EntryRow {
                    objectName: "siteRow"
                    iconName: "language"
                    title: "官方网站"
                    onClicked: page._openOfficialWebsite()
                }
                EntryRow {
                    objectName: "privacyRow"
                    iconName: "lock"
                    title: "隐私政策"
                    onClicked: page._openPrivacyPolicy()
                }
                EntryRow {
                    objectName: "updateRow"
                    iconName: "system_update"
                    title: "检查更新"
                    subtitle: "v" + AppContainer.appVersion
                    onClicked: page._checkUpdate()
                }
            }

            Label {
                text: "Tessory · 愿每一次起卦都心平气和"
                color: Theme.hint(page.dark)
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 24
            }
        }
    }

    FileChooser {
        id: backupDialog
        title: "备份数据"
        saveMode: true
        defaultSuffix: "vesk"
        filters: [{ label: "数据库文件 (*.vesk)", patterns: ["*.vesk"] }]
        onChosen: file => page.exportTo(file)
    }
    FileChooser {
        id: excelExportDialog
        title: "导出Excel"
        saveMode: true
        defaultSuffix: "xlsx"
        filters: [{ label: "Excel文件 (*.xlsx)", patterns: ["*.xlsx"] }]
        onChosen: file => page.exportExcelTo(file)
    }
    // Any file: a backup renamed by hand is still listed, and refused with a reason.
    FileChooser {
        id: restoreDialog
        title: "选择备份文件"
        onChosen: file => page.importFrom(file)
    }
}
