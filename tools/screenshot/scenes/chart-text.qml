import QtQuick
import QtQuick.Window
import App

// The three kinds' charts as "复制文字" copies them, in the monospace CJK face a reader most
// likely pastes them into: the columns and the nine palaces' boxes must line up.
Window {
    id: scene
    width: 1400
    height: 1500
    color: "white"

    readonly property string qimenText: {
        const d = AppContainer.qimenCreate
        d.reset()
        d.setDate(ChineseCalendar.makeDateTime(2024, 1, 1, 12, 5))
        d.setRandomDate(ChineseCalendar.makeDateTime(2024, 6, 21, 10, 0))
        d.setQuestion("合作能否达成")
        const text = d.chartText()
        d.reset()
        return text
    }
    readonly property string liuyaoText: {
        const d = AppContainer.liuyaoCreate
        d.reset()
        d.setCast(["laoyang", "shaoyang", "shaoyang", "shaoyang", "shaoyang", "laoyin"], false,
                  ChineseCalendar.makeDateTime(2023, 12, 31, 23, 30), "", "")
        const text = d.chartText("问工作")
        d.reset()
        return text
    }
    readonly property string baziText: {
        const d = AppContainer.baziCreate
        d.reset()
        d.setName("张三")
        d.setGender(Gender.Female)
        d.setDate(ChineseCalendar.makeDateTime(1990, 7, 15, 14, 30))
        d.setRegion("成都市", 104.06)
        d.setIsSolar(true)
        const text = d.chartText()
        d.reset()
        return text
    }

    Row {
        x: 16
        y: 16
        spacing: 32
        Column {
            spacing: 24
            Text { text: scene.qimenText; font.family: "Noto Sans Mono CJK SC"; font.pixelSize: 16; textFormat: Text.PlainText }
            Text { text: scene.liuyaoText; font.family: "Noto Sans Mono CJK SC"; font.pixelSize: 16; textFormat: Text.PlainText }
        }
        Text { text: scene.baziText; font.family: "Noto Sans Mono CJK SC"; font.pixelSize: 16; textFormat: Text.PlainText }
    }
}
