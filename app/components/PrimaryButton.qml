import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import QtQuick.Controls.Material
import App

// The main action of a form (开始排盘, 保存, 确定): an accent-filled button. Material (Qt 6.4)
// writes a highlighted button's text in the theme's text colour once a primary colour is
// set: black on the purple accent in light mode, white on the light one in dark mode.
// The text colour here comes from the theme instead.
Button {
    id: button

    readonly property color textColor: enabled ? Theme.onAccent(Material.theme === Material.Dark)
                                               : Material.hintTextColor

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
}
