import QtQuick
import QtQuick.Controls
import App

// The LiuYao record list, the first screen of the app.
RecordListPage {
    id: page
    objectName: "liuyaoListPage"

    list: AppContainer.liuyaoList
    total: AppContainer.liuyaoCount
    filterKind: RecordKind.Liuyao
    searchHint: "输入卦名、卦题、标签，支持模糊匹配"
    emptyTitle: "暂无六爻数据"
    emptySubtitle: "高效管理六爻数据，点击添加"
    cardSource: Qt.resolvedUrl("../components/liuyao/LiuyaoListItem.qml")

    // The chart screen is loaded when first opened, not with the tab.
    readonly property url liuyaoPageUrl: Qt.resolvedUrl("LiuyaoPage.qml")

    function create() {
        AppContainer.liuyaoCreate.reset()
        Router.push(liuyaoPageUrl, { record: null })
    }

    function openRecord(record) {
        AppContainer.liuyaoCreate.setRecord(record)
        Router.push(liuyaoPageUrl, { record: record })
    }
}
