import QtQuick
import QtQuick.Controls
import App
import "SceneFind.js" as Scene

// The luck card: the start of luck over the table, the page of the current period with the
// year 2026 chosen by keys (focus ring on its row) and its twelve month pillars below.
MyApp {
    id: app
    Component {
        id: pageComponent
        BaziPage {}
    }
    Component.onCompleted: Qt.callLater(setUp)
    function setUp() {
        navigation().select(1)
        const d = AppContainer.baziCreate
        d.reset()
        d.setName("李明远")
        d.setGender(1)
        d.setDate(ChineseCalendar.makeDateTime(1988, 3, 14, 9, 30))
        d.setIsSolar(false)
        d.start()
        Router.push(pageComponent, { record: null, showingChart: true })
        chooser.start()
    }
    Timer {
        id: chooser
        interval: 300
        onTriggered: {
            const card = Scene.find(app.contentItem, "luckCard")
            card.currentTab = 5 // the period 2025–2034
            const row = Scene.find(card, "yearRow2026")
            row.forceActiveFocus(Qt.TabFocusReason)
            row.choose()
            let flick = card.parent
            while (flick && flick.contentY === undefined)
                flick = flick.parent
            const top = card.mapToItem(flick.contentItem, 0, 0).y
            flick.contentY = Math.max(0, Math.min(top - 24, flick.contentHeight - flick.height))
        }
    }
}
