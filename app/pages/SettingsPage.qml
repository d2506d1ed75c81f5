import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The colour mode: follow the system, light or dark. The choice is stored and the whole
// window redraws in it at once.
Page {
    id: page
    objectName: "settingsPage"

    header: PageBar { title: "设置" }

    ColumnLayout {
        width: Math.min(page.width - 32, 720)
        x: (page.width - width) / 2
        y: 16
        spacing: 16

        MineSection {
            title: "颜色模式"
            Repeater {
                model: [{ label: "跟随系统", value: ColorMode.System },
                        { label: "浅色模式", value: ColorMode.Light },
                        { label: "深色模式", value: ColorMode.Dark }]
                EntryRow {
                    required property var modelData
                    required property int index
                    objectName: "themeRow" + modelData.value
                    title: modelData.label
                    trailing: AppContainer.themeMode === modelData.value ? "check" : ""
                    Accessible.checked: AppContainer.themeMode === modelData.value
                    Accessible.checkable: true
                    onClicked: AppContainer.updateTheme(modelData.value)
                    Component.onCompleted: if (index === 0) forceActiveFocus()
                }
            }
        }
    }
}
