import QtQuick
import App

// The save dialog of "导出图片" on a LiuYao chart: the proposed name and the "深色" option.
MyApp {
    Component {
        id: pageComponent
        LiuyaoPage {}
    }
    Component.onCompleted: Qt.callLater(setUp)
    function setUp() {
        navigation().select(0)
        const page = Router.push(pageComponent, { record: null })
        Qt.callLater(() => {
            page.finish(["laoyang", "shaoyang", "shaoyang", "shaoyang", "shaoyang", "laoyin"], false, ChineseCalendar.makeDateTime(2024, 2, 10, 9, 30), undefined, undefined)
            Qt.callLater(() => {
                page.panel.questionField.text = "问今年事业发展"
                AppContainer.liuyaoCreate.setQuestion("问今年事业发展")
                page.exportImage()
                page.imageChooser.openAt(sceneFolder + "/" + ChartExporter.proposedFileName(page.draft.draft, "png"))
            })
        })
    }
}
