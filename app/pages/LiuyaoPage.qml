import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// One divination from casting to saving: the casting form for a new one, then (or at
// once, for a stored record) its chart. The two views fade into each other in 300 ms.
Page {
    id: page
    objectName: "liuyaoPage"

    // The stored record the screen was opened with, or null for a new divination.
    property var record: null
    property bool showResult: record !== null
    property var lines: record !== null ? record.yaoList
                                        : ["shaoyin", "shaoyin", "shaoyin", "shaoyin", "shaoyin", "shaoyin"]
    readonly property bool recordIsGanzhi: record !== null && record.ganZhiDate !== undefined
                                           && record.ganZhiDate !== null && record.ganZhiDate !== ""
    property bool ganzhiMode: recordIsGanzhi
    property var date: record !== null && !recordIsGanzhi && record.date ? record.date : undefined // a wallClock
    property string monthText: recordIsGanzhi ? record.ganZhiDate.split("-")[0] : ""
    property string dayText: recordIsGanzhi ? record.ganZhiDate.substring(record.ganZhiDate.indexOf("-") + 1) : ""

    readonly property var input: inputLoader.item
    readonly property var panel: panelLoader.item
    readonly property alias dateTimePicker: dateTimePicker
    readonly property alias deleteDialog: deleteDialog

    function finish(newLines, ganzhi, dateTime, month, day) {
        lines = newLines
        ganzhiMode = ganzhi
        date = ganzhi ? undefined : dateTime
        monthText = ganzhi ? month : ""
        dayText = ganzhi ? day : ""
        showResult = true
    }

    function save(values) {
        const stored = {
            question: values.question,
            zhuaGua: values.zhuaGua,
            bianGua: values.bianGua,
            tags: values.tags,
            summary: values.summary,
            yaoList: record !== null ? record.yaoList : lines,
            date: ganzhiMode ? null : date,
            ganZhiDate: ganzhiMode ? monthText + "-" + dayText : null
        }
        if (record !== null) {
            stored.id = record.id
            stored.createdAt = record.createdAt
            stored.objectId = record.objectId
            stored.updatedAt = record.updatedAt
        } else {
            stored.createdAt = new Date()
        }
        AppContainer.liuyaoList.add(stored)
        Router.pop()
    }

    function remove() {
        AppContainer.liuyaoList.remove(record)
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
                text: "苍翊六爻"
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
        active: !page.showResult || opacity > 0
        opacity: page.showResult ? 0 : 1
        visible: opacity > 0
        Behavior on opacity { NumberAnimation { duration: 300 } }
        sourceComponent: LiuyaoInput {
            objectName: "liuyaoInput"
            lines: page.lines.slice()
            selectedDate: page.date !== undefined ? page.date : ChineseCalendar.now()
            ganzhiMode: page.ganzhiMode
            monthText: page.monthText
            dayText: page.dayText
            onFinished: (l, g, d, m, dd) => page.finish(l, g, d, m, dd)
            onSelectDate: current => dateTimePicker.openAt(current, false)
        }
    }

    Loader {
        id: panelLoader
        anchors.fill: parent
        active: page.showResult
        opacity: page.showResult ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: 300 } }
        sourceComponent: LiuyaoPanel {
            objectName: "liuyaoPanel"
            lines: page.lines
            date: page.ganzhiMode ? undefined : page.date
            monthText: page.monthText
            dayText: page.dayText
            record: page.record
            onBack: page.showResult = false
            onSave: values => page.save(values)
        }
    }

    DateTimePicker {
        id: dateTimePicker
        objectName: "dateTimePicker"
        parent: Overlay.overlay
        onPicked: (dateTime, lunar) => { if (page.input) page.input.setDate(dateTime) }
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
