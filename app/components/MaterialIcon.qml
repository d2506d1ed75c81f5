import QtQuick
import App
import QtQuick.Controls.Material

// One Material icon by name, drawn in the current text colour.
Text {
    property string name
    property int size: 20

    text: Icons.glyph(name)
    font.family: Icons.family
    font.pixelSize: size
    color: Material.foreground
    verticalAlignment: Text.AlignVCenter
    horizontalAlignment: Text.AlignHCenter
}
