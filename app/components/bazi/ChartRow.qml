import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// A row of four (or `cells`) centred texts, one per pillar, evenly spaced.
ChildrenEvenlyRow {
    id: chartRow

    property var texts: []
    property var colors: []
    property bool bold: false
    property bool large: false
    // Scale a text down to fit its cell instead of clipping it.
    property bool fit: false
    property int cells: 4

    Layout.fillWidth: true
    height: implicitHeight

    Repeater {
        model: chartRow.cells
        delegate: Label {
            required property int index
            objectName: "cell" + index
            text: chartRow.texts[index] !== undefined ? chartRow.texts[index] : ""
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            font.bold: chartRow.bold
            font.pixelSize: chartRow.large ? Qt.application.font.pixelSize + 6 : Qt.application.font.pixelSize
            color: chartRow.colors[index] !== undefined ? chartRow.colors[index] : Material.foreground
            fontSizeMode: chartRow.fit ? Text.HorizontalFit : Text.FixedSize
            minimumPixelSize: 9
            elide: chartRow.fit ? Text.ElideNone : Text.ElideRight
            topPadding: 2
            bottomPadding: 2
        }
    }
}
