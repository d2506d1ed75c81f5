import QtQuick
import QtQuick.Controls
import App

// The BaZi record list.
RecordListPage {
    id: page
    objectName: "baziListPage"

    list: AppContainer.baziList
    total: AppContainer.baziCount
    filterKind: RecordKind.Bazi
    searchHint: "输入命主姓名、标签、四柱，支持模糊匹配"
    emptyTitle: "暂无八字数据"
    emptySubtitle: "高效管理八字数据，点击添加"
    cardSource: Qt.resolvedUrl("../components/bazi/BaziListItem.qml")

    // The chart screen is loaded when first opened, not with the tab.
    readonly property url baziPageUrl: Qt.resolvedUrl("BaziPage.qml")

    function create() {
        AppContainer.baziCreate.reset()
        Router.push(baziPageUrl, { record: null })
    }

    // 四柱反查, from the search bar's button or Ctrl+Shift+F on the list.
    readonly property url findPageUrl: Qt.resolvedUrl("BaziFindPage.qml")
    function openFind() {
        Router.push(findPageUrl)
    }
    barAction: ToolButton {
        objectName: "findButton"
        text: Icons.glyph("calendar_today")
        font.family: Icons.family
        font.pixelSize: 22
        Accessible.name: "四柱反查"
        onClicked: page.openFind()
        Hint { text: "四柱反查 (Ctrl+Shift+F)" }
    }
    Shortcut {
        sequence: "Ctrl+Shift+F"
        enabled: page.visible && Router.stack !== null && Router.stack.depth === 1
        onActivated: page.openFind()
    }

    function openRecord(record) {
        AppContainer.baziCreate.setRecord(record)
        Router.push(baziPageUrl, { record: record })
    }
}
