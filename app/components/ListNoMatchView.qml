import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import App

// What a record list shows when the store holds records (or a search is typed) yet none is
// listed: says why, and offers to clear the search or reset the filter.
//
// `body` offers: searchText, dark, clearSearch(), resetFilter().
ColumnLayout {
    id: view

    required property Item body

    objectName: "noMatchView"
    spacing: 8

    Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: "没有匹配的记录"
        font.pixelSize: Qt.application.font.pixelSize + 2
    }
    Label {
        objectName: "noMatchText"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: Theme.hint(view.body.dark)
        text: view.body.searchText !== ""
              ? "没有与“" + view.body.searchText + "”匹配的记录"
              : "当前的过滤条件下没有记录"
    }
    Button {
        objectName: "noMatchAction"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: 8
        flat: true
        text: view.body.searchText !== "" ? "清除搜索" : "重置过滤条件"
        onClicked: view.body.searchText !== "" ? view.body.clearSearch() : view.body.resetFilter()
    }
}
