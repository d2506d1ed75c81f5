import QtQuick
import QtQuick.Controls

Item {
    id: navigation
    property int selectedIndex: 0
    Label { anchors.centerIn: parent; text: "苍翊六爻" }
}
