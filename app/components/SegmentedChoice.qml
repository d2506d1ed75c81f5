import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// A single-choice segmented button: `options` are {text, value[, icon]}; `value` is the
// chosen one; a tap emits selected(value).
Row {
    id: segmented

    property var options: []
    property var value

    signal selected(var value)
    // Every tap, also on the segment already chosen.
    signal activated(var value)

    spacing: 0

    Repeater {
        model: segmented.options
        delegate: AbstractButton {
            id: segment
            required property var modelData
            required property int index
            readonly property bool chosen: segmented.value === modelData.value
            objectName: "segment_" + modelData.text
            implicitHeight: 36
            implicitWidth: Math.max(72, row.implicitWidth + 28)
            onClicked: {
                segmented.activated(modelData.value)
                if (!chosen)
                    segmented.selected(modelData.value)
            }

            background: Rectangle {
                radius: 0
                color: segment.chosen
                       ? (Theme.chip(segment.Material.theme === Material.Dark))
                       : "transparent"
                border.width: 1
                border.color: segment.Material.theme === Material.Dark ? "#938f99" : "#79747e"
                // Round only the outer ends of the group.
                Rectangle {
                    visible: false
                }
            }
            contentItem: Item {
                Row {
                    id: row
                    anchors.centerIn: parent
                    spacing: 4
                    MaterialIcon {
                        visible: segment.chosen || segment.modelData.icon !== undefined
                        name: segment.chosen ? "check" : (segment.modelData.icon || "")
                        size: 16
                        anchors.verticalCenter: parent.verticalCenter
                    }
                    Label {
                        text: segment.modelData.text
                        anchors.verticalCenter: parent.verticalCenter
                    }
                }
            }
        }
    }
}
