import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// The line above a record list while its filter options are not the kind's defaults: says
// so ("已筛选" while a range leaves records out, else "已改排序") and offers "清除", which
// brings back all records, newest created first.
//
// `body` offers: filterNarrows, dark, resetFilter(), filterButton.
Item {
    id: status

    required property Item body

    objectName: "filterStatus"
    implicitHeight: 36

    Row {
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.verticalCenter: parent.verticalCenter
        spacing: 4

        Label {
            objectName: "filterStatusText"
            anchors.verticalCenter: parent.verticalCenter
            text: (status.body.filterNarrows ? "已筛选" : "已改排序") + " ·"
            color: Theme.hint(status.body.dark)
        }
        Button {
            objectName: "clearFilterButton"
            anchors.verticalCenter: parent.verticalCenter
            flat: true
            text: "清除"
            // Slimmer than a dialog button: it sits in a text line.
            topInset: 0
            bottomInset: 0
            implicitHeight: 32
            implicitWidth: implicitContentWidth + leftPadding + rightPadding
            leftPadding: 8
            rightPadding: 8
            Material.foreground: Theme.accent(status.body.dark)
            onClicked: {
                // The line goes away with the filter; the keyboard's place moves to the
                // filter button instead of being lost.
                const keyboard = visualFocus
                status.body.resetFilter()
                if (keyboard)
                    status.body.filterButton.forceActiveFocus(Qt.TabFocusReason)
            }
        }
    }
}
