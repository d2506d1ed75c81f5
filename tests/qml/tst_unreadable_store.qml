import QtQuick
import QtQuick.Controls
import QtTest
import App
import "find_item.js" as Finder

// Starting on a store file that is not ours (random bytes): the list says so and offers a
// new, empty store; a chart saved meanwhile is not lost silently.
TestCase {
    name: "UnreadableStore"
    when: windowShown
    width: 1100
    height: 800

    property var app: null

    Component {
        id: appComponent
        MyApp { width: 1100; height: 800 }
    }

    function find(objectName, from) { return Finder.find(app.contentItem, app.Overlay.overlay, objectName, from) }
    function listPage() { return app.navigation().pages.children[1] }
    function currentPage() { return Router.stack.currentItem }
    function settle(depth) {
        tryCompare(Router.stack, "depth", depth)
        tryCompare(Router.stack, "busy", false)
    }
    function readStoreFile() {
        const request = new XMLHttpRequest()
        request.open("GET", "file://" + documentsPath + "/default.vesk", false)
        request.send()
        return request.responseText
    }

    function initTestCase() {
        app = appComponent.createObject(null)
        app.show()
        app.requestActivate()
        tryVerify(() => app.active)
        app.navigation().select(1)
    }

    function test_saveFailsVisiblyThenANewStore() {
        tryCompare(listPage().list, "status", RecordList.Failure)
        tryVerify(() => find("storeRecovery", listPage()) !== null, 2000, "the way out is offered")
        const before = readStoreFile()
        compare(before, "Z".repeat(4096))

        // A chart cast and saved while the store is unreadable stays on screen, with a message.
        keyClick(Qt.Key_N, Qt.ControlModifier)
        settle(2)
        const page = currentPage()
        page.draft.setName("张三")
        tryVerify(() => find("startButton", page) !== null)
        mouseClick(find("startButton", page))
        tryCompare(page, "showingChart", true)
        keyClick(Qt.Key_S, Qt.ControlModifier)
        tryVerify(() => Messages.current.indexOf("保存失败") === 0, 2000, "a failed save says so")
        compare(Router.stack.depth, 2)
        compare(page.showingChart, true)
        compare(page.draft.name, "张三")

        // Back on the list, the new store takes the chart.
        keyClick(Qt.Key_Escape)
        tryCompare(page.leaveGuard, "opened", true)
        mouseClick(Finder.find(page.leaveGuard.dialog.footer, null, "okButton", page.leaveGuard.dialog.footer))
        settle(1)
        mouseClick(find("newStoreButton", listPage()))
        tryCompare(listPage().list, "status", RecordList.Data)
        verify(find("emptyState", listPage()) !== null)
        compare(readStoreFile(), before)

        keyClick(Qt.Key_N, Qt.ControlModifier)
        settle(2)
        currentPage().draft.setName("李四")
        mouseClick(find("startButton", currentPage()))
        tryCompare(currentPage(), "showingChart", true)
        keyClick(Qt.Key_S, Qt.ControlModifier)
        settle(1)
        tryCompare(AppContainer, "baziCount", 1)
        compare(readStoreFile(), before)
    }
}
