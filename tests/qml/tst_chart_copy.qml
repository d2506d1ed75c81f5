import QtQuick
import QtQuick.Controls
import QtTest
import App

// "复制文字" on the three chart screens: the app bar's button and Ctrl+C put the chart as
// text (the draft's, saved or not) on the clipboard and say "已复制"; Ctrl+C in a field with
// text selected still copies that text.
TestCase {
    id: copyTest
    name: "ChartCopy"
    when: windowShown
    width: 1100
    height: 900

    property var app: null

    Component {
        id: appComponent
        MyApp { width: 1100; height: 900 }
    }

    function find(objectName, from) {
        const stack = [from || app.contentItem]
        while (stack.length) {
            const item = stack.pop()
            if (!item)
                continue
            if (item.objectName === objectName && item.visible !== false)
                return item
            if (item.children)
                for (let i = 0; i < item.children.length; ++i) stack.push(item.children[i])
            if (item.contentItem && item.contentItem !== item)
                stack.push(item.contentItem)
        }
        return null
    }

    function listPage(tab) { return app.navigation().pages.children[tab] }
    function currentPage() { return Router.stack.currentItem }

    // A new chart screen of the tab's kind, its input showing.
    function openNew(tab) {
        app.navigation().select(tab)
        tryVerify(() => listPage(tab).list !== undefined && listPage(tab).list.status === RecordList.Data)
        tryCompare(Router.stack, "busy", false)
        mouseClick(find("addButton", listPage(tab)))
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        return currentPage()
    }

    function clipboard() { return ChartText.clipboardText() }

    // The bar's copy button once the bar has laid it out (it shows with the chart).
    function copyButton(page) {
        tryVerify(() => find("copyAction", page.header) !== null && find("copyAction", page.header).width > 0
                  && !isPolishScheduled(find("copyAction", page.header).parent))
        return find("copyAction", page.header)
    }

    function initTestCase() {
        app = appComponent.createObject(null)
        verify(app)
        app.show()
        tryVerify(() => app.visible)
    }

    function cleanup() {
        while (Router.stack.depth > 1) {
            Router.pop()
            tryCompare(Router.stack, "busy", false)
        }
        for (const draft of [AppContainer.baziCreate, AppContainer.liuyaoCreate, AppContainer.qimenCreate])
            draft.reset()
        Messages.clearAll()
    }

    function test_qimenButtonAndKeys() {
        const page = openNew(2)
        compare(page.objectName, "qimenPage")
        // No chart yet, nothing to copy.
        compare(find("copyAction", page.header), null)
        page.draft.setDate(ChineseCalendar.makeDateTime(2024, 1, 1, 12, 5))
        page.draft.setRandomDate(ChineseCalendar.makeDateTime(2024, 6, 21, 10, 0))
        page.draft.setQuestion("复制测试")
        page.showingChart = true
        tryVerify(() => page.panel !== null)

        // The button: the draft's chart, not yet saved, as text.
        mouseClick(copyButton(page))
        tryCompare(Messages, "current", "已复制")
        const text = clipboard()
        compare(text, page.draft.chartText())
        verify(text.startsWith("奇门  复制测试\n2024-01-01 12:05  癸卯 甲子 甲子 庚午\n"))
        verify(text.indexOf("随机时间：2024-06-21 10:00") > 0)
        verify(text.indexOf("阴遁3局") > 0)
        verify(text.indexOf("┌") > 0)

        // Ctrl+C in the question field with nothing selected copies the chart, as it now is.
        Messages.clearAll()
        const question = find("questionField", page.panel)
        question.forceActiveFocus()
        // The question as the field hands it to the draft (keyClick types ASCII only).
        page.draft.setQuestion("新问题")
        compare(question.text, "新问题")
        question.deselect()
        verify(question.activeFocus)
        keyClick(Qt.Key_C, Qt.ControlModifier)
        tryCompare(Messages, "current", "已复制")
        verify(clipboard().startsWith("奇门  新问题\n"))

        // With text selected, the field copies the selection, not the chart.
        Messages.clearAll()
        question.select(0, 2)
        keyClick(Qt.Key_C, Qt.ControlModifier)
        // Both the field's copy and the screen's run within the key press.
        compare(clipboard(), "新问")
        compare(Messages.current, "")
    }

    function test_liuyaoTypedQuestion() {
        const page = openNew(0)
        compare(page.objectName, "liuyaoPage")
        page.finish(["laoyang", "shaoyang", "shaoyang", "shaoyang", "shaoyang", "laoyin"], false,
                    ChineseCalendar.makeDateTime(2023, 12, 31, 23, 30), "", "")
        tryVerify(() => page.panel !== null)
        // The question is on the screen only, not yet in the draft: the copy names it.
        page.panel.questionField.text = "问工作"
        page.forceActiveFocus()
        keyClick(Qt.Key_C, Qt.ControlModifier)
        tryCompare(Messages, "current", "已复制")
        const text = clipboard()
        compare(text, page.draft.chartText("问工作"))
        verify(text.startsWith("六爻  问工作\n2023-12-31 23:30  星期日  癸卯年 甲子时\n"))
        verify(text.indexOf("乾宫:天风姤") > 0)
        verify(text.indexOf("×→") > 0)
        verify(text.indexOf("\t") < 0)
    }

    function test_baziButton() {
        const page = openNew(1)
        compare(page.objectName, "baziPage")
        page.draft.setName("张三")
        page.draft.setDate(ChineseCalendar.makeDateTime(1990, 7, 15, 14, 30))
        page.draft.start()
        page.showingChart = true
        tryVerify(() => page.panel !== null)
        mouseClick(copyButton(page))
        tryCompare(Messages, "current", "已复制")
        const text = clipboard()
        compare(text, page.draft.chartText())
        verify(text.startsWith("八字  张三\n生日：1990-07-15 14:30 马\n"))
        verify(text.indexOf("大运") > 0)
        // A modal question on top blocks Ctrl+C.
        Messages.clearAll()
        page.leaveGuard.leave(() => {})
        tryCompare(page.leaveGuard, "opened", true)
        keyClick(Qt.Key_C, Qt.ControlModifier)
        // A shortcut runs within the key press: nothing happened, nothing will.
        compare(Messages.current, "")
        page.leaveGuard.dialog.close()
        tryCompare(page.leaveGuard, "opened", false)
    }
}
