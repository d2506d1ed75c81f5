import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The colour mode: follow the system, light or dark. The choice is stored and the whole
// window redraws in it at once. And how true solar time is reckoned for BaZi charts.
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

        MineSection {
            title: "真太阳时"
            // Off: the longitude alone (local mean time), the rule every stored chart keeps.
            EntryRow {
                objectName: "equationOfTimeRow"
                title: "真太阳时含均时差"
                subtitle: AppContainer.equationOfTime ? "已开：出生地经度校正加上当日均时差" : "已关：只按出生地经度校正"
                note: "均时差一年中约 −14 至 +16 分钟；八字命盘、复制文字、导出和打印都按此排"
                trailing: AppContainer.equationOfTime ? "check" : ""
                Accessible.checked: AppContainer.equationOfTime
                Accessible.checkable: true
                onClicked: AppContainer.updateEquationOfTime(!AppContainer.equationOfTime)
            }
        }
    }
}
