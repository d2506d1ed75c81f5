import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The tags line of a record card: a tag icon and the tags as rounded chips in a row that
// scrolls sideways; takes no room when there are no tags.
RowLayout {
    id: line

    property var tags

    visible: tags !== undefined && tags !== null && tags.length > 0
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
        model: line.tags || []
        delegate: Rectangle {
            required property string modelData
            height: 26
            width: tagText.implicitWidth + 20
            radius: 20
            color: line.Material.theme === Material.Dark ? "#4a4458" : "#e8def8"
            Label { id: tagText; anchors.centerIn: parent; text: modelData; font.pixelSize: 13 }
        }
    }
}
