import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// A validation message under a field; takes no room while empty.
Label {
    visible: text.length > 0
    color: Theme.red(Material.theme === Material.Dark)
    font.pixelSize: Qt.application.font.pixelSize - 2
}
