import QtQuick
import App

// True solar time at 87.63°E with the setting "真太阳时含均时差" off: the place line explains
// the correction.
MyApp {
    Component {
        id: pageComponent
        BaziPage {}
    }
    Component.onCompleted: Qt.callLater(setUp)
    function setUp() {
        navigation().select(1)
        AppContainer.updateEquationOfTime(false)
        const d = AppContainer.baziCreate
        d.reset()
        d.setName("王雪")
        d.setGender(0)
        d.setDate("1995-11-02 21:15:00")
        d.setIsSolar(true)
        d.setRegion("乌鲁木齐市", 87.63)
        d.setSummary("")
        d.setTags(["学业"])
        d.start()
        Router.push(pageComponent, { record: null, showingChart: true })
    }
}
