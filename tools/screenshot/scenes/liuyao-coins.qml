import QtQuick
import App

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
            page.input.setCastingMode("random")
            Qt.callLater(() => {
                const tosser = page.input.coinInput.tosser
                tosser.seed = 3
                for (let i = 0; i < 4; ++i) { tosser.press(); tosser.press() }
            })
        })
    }
}
