import QtQuick
import App

// The file chooser in save mode (the template's), over a folder of a few entries.
MyApp {
    Component {
        id: pageComponent
        ExcelImportPage {}
    }
    Component.onCompleted: Qt.callLater(setUp)
    function setUp() {
        navigation().select(3)
        DataExchange.rememberFolder(sceneFolder)
        Router.push(pageComponent)._downloadTemplateFile()
    }
}
