import QtQuick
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

    function openRecord(record) {
        AppContainer.baziCreate.setRecord(record)
        Router.push(baziPageUrl, { record: record })
    }
}
