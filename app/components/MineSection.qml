import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// A titled card of rows (the Mine tab and the settings): the rows are its children.
ColumnLayout {
    id: section

    property string title: ""
    default property alias rows: card.data
    readonly property bool dark: Material.theme === Material.Dark

    spacing: 8
    Layout.fillWidth: true

    Label {
        text: section.title
        font.pixelSize: 16
        font.weight: Font.Medium
        Layout.leftMargin: 4
    }
    Pane {
        Layout.fillWidth: true
        padding: 0
        background: Rectangle {
            color: Theme.card(section.dark)
            border.color: Theme.cardBorder(section.dark)
            radius: 12
        }
        ColumnLayout {
            id: card
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 0
        }
    }
}
