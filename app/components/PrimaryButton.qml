import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Controls.Material
import App

// The main action of a form or a chart (开始排盘, 开始起卦, 保存, 确定): an accent-filled
// button. Two Material (Qt 6.4) habits are replaced here. It writes a highlighted button's
// text in the theme's text colour once a primary colour is set (black on the purple accent
// in light mode, white on the light one in dark mode), so the text colour comes from the
// theme. And it draws the fill inside a layer with a shader shadow, which the software
// renderer (no GPU, offscreen screenshots) drops, leaving white text on white; so the fill
// and its shadow are plain rectangles.
Button {
    id: button

    readonly property bool dark: Material.theme === Material.Dark
    readonly property color textColor: enabled ? Theme.onAccent(dark) : Material.hintTextColor
    readonly property color fillColor: !enabled ? Material.buttonDisabledColor
                                     : down ? Qt.darker(Material.accentColor, dark ? 1.15 : 1.3)
                                     : hovered || visualFocus ? Qt.lighter(Material.accentColor, dark ? 1.08 : 1.15)
                                     : Material.accentColor

    highlighted: true
    icon.color: textColor

    contentItem: IconLabel {
        spacing: button.spacing
        mirrored: button.mirrored
        display: button.display
        icon: button.icon
        text: button.text
        font: button.font
        color: button.textColor
    }

    background: Item {
        implicitWidth: 64
        implicitHeight: button.Material.buttonHeight

        Rectangle {
            anchors.fill: parent
            anchors.topMargin: button.down ? 3 : 1
            radius: 4
            visible: button.enabled
            color: "#33000000"
        }
        Rectangle {
            objectName: "fill"
            anchors.fill: parent
            anchors.bottomMargin: 1
            radius: 4
            color: button.fillColor
        }
    }
}
