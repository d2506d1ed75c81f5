import QtQuick
import QtQuick.Controls
import App

// The BaZi record list.
Page {
    id: page
    objectName: "baziListPage"

    ListEmpty {
        anchors.centerIn: parent
        title: "暂无八字数据"
        subtitle: "高效管理八字数据，点击添加"
    }
}
