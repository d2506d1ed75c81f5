import QtQuick
import App

// The spreadsheet import screen.
MyApp {
    Component {
        id: pageComponent
        ExcelImportPage {}
    }
    Component.onCompleted: Qt.callLater(setUp)
    function setUp() {
        navigation().select(3)
        Router.push(pageComponent)
    }
}
