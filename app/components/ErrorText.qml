import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A validation message under a field; takes no room while empty.
Label {
    visible: text.length > 0
    color: Material.color(Material.Red)
    font.pixelSize: Qt.application.font.pixelSize - 2
}
