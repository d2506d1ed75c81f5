import QtQuick
import QtQuick.Controls
import App

// The 六爻 record list. Until its chart screens exist it shows the empty state.
Page {
    id: page
    objectName: "liuyaoListPage"

    ListEmpty {
        anchors.centerIn: parent
        title: "暂无六爻数据"
        subtitle: "高效管理六爻数据，点击添加"
    }
}
