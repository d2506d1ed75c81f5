import QtQuick
import QtQuick.Controls
import App

// The QiMen record list.
RecordListPage {
    id: page
    objectName: "qimenListPage"

    list: AppContainer.qimenList
    total: AppContainer.qimenCount
    filterKind: RecordKind.Qimen
    searchHint: "输入卦题、标签，支持模糊匹配"
    emptyTitle: "暂无奇门数据"
    emptySubtitle: "高效管理奇门数据，点击添加"
    cardSource: Qt.resolvedUrl("../components/qimen/QimenListItem.qml")

    // The chart screen is loaded when first opened, not with the tab.
    readonly property url qimenPageUrl: Qt.resolvedUrl("QimenPage.qml")

    function create() {
        AppContainer.qimenCreate.reset()
        Router.push(qimenPageUrl, { record: null })
    }

    function openRecord(record) {
        AppContainer.qimenCreate.setRecord(record)
        Router.push(qimenPageUrl, { record: record })
    }
}
