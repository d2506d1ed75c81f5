import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// One BaZi record in the list: name and pillars, tags, birth date.
QuorCard {
    id: item

    property var name
    property var siZhu
    property var tags
    property var date
    property bool isLunar: false

    tappable: true

    function birthText() {
        if (date === undefined || date === null)
            return ""
        return isLunar ? ChineseCalendar.lunarText(date, "  ") : ChineseCalendar.formatMinute(date)
    }

    ColumnLayout {
        width: parent.width
        spacing: 8

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            MaterialIcon { name: "badge"; size: 18 }
            Label {
                objectName: "nameText"
                text: item.name !== undefined && item.name !== null ? item.name : ""
                font.pixelSize: 18
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Label {
                objectName: "siZhuText"
                text: item.siZhu !== undefined && item.siZhu !== null ? item.siZhu : ""
                font.pixelSize: 18
            }
        }

        RowLayout {
            visible: item.tags !== undefined && item.tags !== null && item.tags.length > 0
            spacing: 8
            Layout.fillWidth: true
            MaterialIcon { name: "sell"; size: 18 }
            ListView {
                objectName: "tagsRow"
                Layout.fillWidth: true
                Layout.preferredHeight: 28
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                interactive: contentWidth > width
                model: item.tags || []
                delegate: Rectangle {
                    required property string modelData
                    height: 26
                    width: tagText.implicitWidth + 20
                    radius: 20
                    color: Theme.chip(item.Material.theme === Material.Dark)
                    Label { id: tagText; anchors.centerIn: parent; text: modelData; font.pixelSize: 13 }
                }
            }
        }

        RowLayout {
            spacing: 8
            MaterialIcon { name: "calendar_today"; size: 18 }
            Label { objectName: "dateText"; text: item.birthText() }
        }
    }
}
