import QtQuick
import App

// The BaZi list screen's views, built when the tab is first shown.
RecordListBody {
    id: body

    searchHint: "输入命主姓名、标签、四柱，支持模糊匹配"
    emptyTitle: "暂无八字数据"
    emptySubtitle: "高效管理八字数据，点击添加"
    card: Component {
        BaziListItem {
            required property var model
            width: ListView.view ? ListView.view.width : 0
            name: model.name
            siZhu: model.siZhu
            tags: model.tags
            date: model.date
            isLunar: model.isLunar
            onTap: body.page.openRecord(model.record)
        }
    }
}
