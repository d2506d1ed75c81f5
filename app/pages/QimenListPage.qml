import QtQuick
import QtQuick.Controls
import App

// The 奇门 record list. Until its chart screens exist it shows the empty state.
Page {
    id: page
    objectName: "qimenListPage"

    ListEmpty {
        anchors.centerIn: parent
        title: "暂无奇门数据"
        subtitle: "高效管理奇门数据，点击添加"
    }
}
