import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The screen of one BaZi chart: the input form for a new chart, the chart itself for a
// stored record or after "开始排盘".
Page {
    id: page
    objectName: "baziPage"

    // The stored record the page was opened with, or null for a new chart.
    property var record: null
    property bool showingChart: record !== null
    readonly property BaziCreate draft: AppContainer.baziCreate
    readonly property alias dateTimePicker: dateTimePicker
    readonly property alias deleteDialog: deleteDialog

    function selectDateTime() {
        const current = draft.date !== undefined ? draft.date : ChineseCalendar.now()
        dateTimePicker.openAt(current, draft.isLunar)
    }

    function save(tags) {
        draft.setTags(tags)
        // A date changed on this screen gets its own pillars, so the list never shows
        // the pillars of an older date.
        if (draft.date !== undefined && panelLoader.item
                && draft.date.text !== panelLoader.item.initialDate)
            draft.setSiZhu(ChineseCalendar.siZhu(draft.date))
        let value = draft.draft
        if (record !== null)
            value = value.copyWith({ id: record.id })
        AppContainer.baziList.add(value)
        draft.reset()
        Router.pop()
    }

    // A date the draft refused (invalid or out of range) is said, never dropped silently.
    Connections {
        target: page.draft
        function onDateRefused(message) { Messages.show(message, 2000, true) }
    }

    function remove() {
        AppContainer.baziList.remove(record)
        Router.pop()
    }

    header: ToolBar {
        Material.background: page.Material.backgroundColor
        Material.elevation: 0
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "pageBack"
                text: Icons.glyph("arrow_upward")
                font.family: Icons.family
                font.pixelSize: 22
                rotation: -90
                onClicked: Router.pop()
            }
            Label {
                text: "岱霖八字"
                font.pixelSize: 20
                font.weight: Font.Medium
                Layout.fillWidth: true
            }
            ToolButton {
                objectName: "deleteButton"
                visible: page.record !== null
                text: Icons.glyph("delete")
                font.family: Icons.family
                font.pixelSize: 22
                onClicked: deleteDialog.open()
            }
        }
    }

    Loader {
        id: inputLoader
        anchors.fill: parent
        active: !page.showingChart
        sourceComponent: BaziInput {
            objectName: "baziInput"
            draft: page.draft
            onSelectDateTime: page.selectDateTime()
            onStarted: page.showingChart = true
        }
    }

    Loader {
        id: panelLoader
        anchors.fill: parent
        active: page.showingChart
        sourceComponent: BaziPanel {
            objectName: "baziPanel"
            draft: page.draft
            hasRecord: page.record !== null
            onSelectDateTime: page.selectDateTime()
            onBack: page.showingChart = false
            onSave: tags => page.save(tags)
        }
    }

    DateTimePicker {
        id: dateTimePicker
        objectName: "dateTimePicker"
        parent: Overlay.overlay
        onPicked: (dateTime, lunar) => page.draft.setDateAndLunar(dateTime, lunar)
    }

    Dialog {
        id: deleteDialog
        objectName: "deleteDialog"
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        title: "提醒"
        Label { text: "确定要删除吗？" }
        footer: DialogButtonBox {
            Button { text: "取消"; flat: true; DialogButtonBox.buttonRole: DialogButtonBox.RejectRole }
            Button { objectName: "confirmDelete"; text: "确定"; flat: true; DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole }
            onAccepted: { deleteDialog.close(); page.remove() }
            onRejected: deleteDialog.close()
        }
    }
}
