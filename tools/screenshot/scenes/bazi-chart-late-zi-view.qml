import QtQuick
import App

// A chart at 23:30: the late-zi (夜子时) note, opened: the chart in that reading.
MyApp {
    Component {
        id: pageComponent
        BaziPage {}
    }
    Component.onCompleted: Qt.callLater(setUp)
    function setUp() {
        navigation().select(1)
        const d = AppContainer.baziCreate
        d.reset()
        d.setName("赵一鸣")
        d.setGender(1)
        d.setDate("2024-01-16 23:30:00")
        d.setIsSolar(false)
        d.setSummary("夜子时出生，两派日柱不同。")
        d.setTags(["财运"])
        d.start()
        Router.push(pageComponent, { record: null, showingChart: true })
        const index = d.chart.boundaries.findIndex(b => b.kind === "lateZi")
        d.openBoundaryTwin(index)
    }
}
