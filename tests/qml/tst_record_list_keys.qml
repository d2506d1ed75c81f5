import QtQuick
import QtQuick.Controls
import QtTest
import App
import "find_item.js" as Finder

// The record lists of the three kinds by keyboard alone, on a real store: Tab reaches the
// cards, the arrows, Home/End and PageUp/PageDown move the current card (ringed, in sight),
// Enter opens it, Delete asks "确定要删除吗？" with "取消" focused and, confirmed, deletes it
// with the list staying where it was and the focus in it.
TestCase {
    name: "RecordListKeys"
    when: windowShown
    width: 1100
    height: 700

    property var app: null

    Component {
        id: appComponent
        MyApp { width: 1100; height: 700 }
    }

    readonly property int rows: 30
    function createdAt(i) { return ChineseCalendar.makeDateTime(2025, 1, 1, 8, i) }

    // Each kind's tab, holder, count, and a record of it whose `key` field names row i.
    readonly property var kinds: ({
        liuyao: {
            tab: 0, list: "liuyaoList", count: "liuyaoCount", key: "question",
            row: i => ({ question: "问事" + i, zhuaGua: "坤", summary: "", ganZhiDate: "丙寅-甲子",
                         yaoList: ["shaoyin", "shaoyin", "shaoyin", "shaoyin", "shaoyin", "shaoyin"],
                         createdAt: createdAt(i) }),
            opened: page => page.record.question
        },
        bazi: {
            tab: 1, list: "baziList", count: "baziCount", key: "name",
            row: i => ({ name: "命主" + i, siZhu: "甲子 丙寅 甲子 甲子", createdAt: createdAt(i) }),
            opened: page => page.record.name
        },
        qimen: {
            tab: 2, list: "qimenList", count: "qimenCount", key: "question",
            row: i => ({ date: ChineseCalendar.makeDateTime(2024, 1, 1, 12, 5), question: "问卦" + i,
                         createdAt: createdAt(i) }),
            opened: page => page.record.question
        }
    })

    function find(objectName, from) { return Finder.find(app.contentItem, app.Overlay.overlay, objectName, from) }
    function findIn(popup, objectName) {
        return find(objectName, popup.contentItem) || (popup.footer && find(objectName, popup.footer))
    }
    function settle(depth) {
        tryCompare(Router.stack, "depth", depth)
        tryCompare(Router.stack, "busy", false)
    }
    function listPage(kind) { return app.navigation().pages.children[kinds[kind].tab] }

    function initTestCase() {
        app = appComponent.createObject(null)
        app.show()
        app.requestActivate()
        tryVerify(() => app.active)
    }
    function cleanup() {
        while (Router.stack.depth > 1)
            Router.stack.pop(null, StackView.Immediate)
    }

    // The kind's tab with `rows` records; returns its list view.
    function showRecords(kind) {
        const k = kinds[kind]
        app.navigation().select(k.tab)
        const holder = AppContainer[k.list]
        tryCompare(holder, "status", RecordList.Data)
        holder.clear()
        tryCompare(AppContainer, k.count, 0)
        const records = []
        for (let i = 0; i < rows; ++i)
            records.push(k.row(i))
        holder.addList(records)
        tryCompare(AppContainer, k.count, rows)
        const page = listPage(kind)
        tryVerify(() => page.listView !== null && page.listView.visible && page.listView.count === rows, 5000,
                  page.listView ? [page.listView.visible, page.listView.count, holder.status, page.visible].join() : "no view")
        return page.listView
    }

    // A click into the search field, as a user switching tabs with the mouse leaves it.
    function focusSearch(kind) {
        const field = find("searchField", listPage(kind)).field
        mouseClick(field)
        tryVerify(() => field.activeFocus)
    }
    function ringOf(card) { return findChild(card, "cardFocusRing") }
    function keyOf(kind, view) { return view.currentItem.model[kinds[kind].key] }

    // The current card is wholly in sight and carries the ring; its neighbour does not.
    function verifyCurrentShown(view) {
        const item = view.currentItem
        tryVerify(() => item.y >= view.contentY - 0.5 && item.y + item.height <= view.contentY + view.height + 0.5,
                  1000, "card " + view.currentIndex + " in sight")
        verify(ringOf(item).visible, "ring on card " + view.currentIndex)
        const other = view.itemAtIndex(view.currentIndex > 0 ? view.currentIndex - 1 : view.currentIndex + 1)
        if (other)
            verify(!ringOf(other).visible)
    }

    function test_listByKeys_data() {
        return [{ tag: "liuyao", kind: "liuyao" }, { tag: "bazi", kind: "bazi" }, { tag: "qimen", kind: "qimen" }]
    }
    function test_listByKeys(data) {
        const view = showRecords(data.kind)
        const holder = AppContainer[kinds[data.kind].list]

        // Tab from the search field reaches the list.
        focusSearch(data.kind)
        for (let i = 0; i < 6 && !view.activeFocus; ++i)
            keyClick(Qt.Key_Tab)
        verify(view.activeFocus, "Tab reaches the cards")
        verify(view.currentIndex >= 0, "a current card")
        verifyCurrentShown(view)
        keyClick(Qt.Key_Home)
        compare(view.currentIndex, 0)

        // The arrows, End, Home and the page keys move the current card.
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Up)
        compare(view.currentIndex, 1)
        keyClick(Qt.Key_End)
        compare(view.currentIndex, rows - 1)
        verifyCurrentShown(view)
        keyClick(Qt.Key_Down)
        compare(view.currentIndex, rows - 1)
        keyClick(Qt.Key_Home)
        compare(view.currentIndex, 0)
        verifyCurrentShown(view)
        keyClick(Qt.Key_PageDown)
        const page = view.currentIndex
        verify(page > 1, "PageDown moves by a screen, to " + page)
        verifyCurrentShown(view)
        keyClick(Qt.Key_PageDown)
        verify(view.currentIndex > page)
        keyClick(Qt.Key_PageUp)
        compare(view.currentIndex, page)
        keyClick(Qt.Key_PageUp)
        compare(view.currentIndex, 0)

        // Enter opens the current card's record; Esc comes back to the list.
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Down)
        const third = keyOf(data.kind, view)
        keyClick(Qt.Key_Return)
        settle(2)
        compare(kinds[data.kind].opened(Router.stack.currentItem), third)
        keyClick(Qt.Key_Escape)
        settle(1)
        view.forceActiveFocus(Qt.TabFocusReason)

        // Delete asks; Enter at once keeps the record, and the focus comes back to the list.
        keyClick(Qt.Key_End)
        for (let i = 0; i < 9; ++i)
            keyClick(Qt.Key_Up)
        compare(view.currentIndex, rows - 10)
        const doomed = keyOf(data.kind, view)
        const next = view.itemAtIndex(rows - 9).model[kinds[data.kind].key]
        const position = view.contentY
        verify(position > 0)
        keyClick(Qt.Key_Delete)
        // The list's body (the view's parent's parent) holds the question.
        const dialog = view.parent.parent.deleteDialog
        tryCompare(dialog, "opened", true)
        compare(dialog.title, "提醒")
        compare(findIn(dialog, "confirmText").text, "确定要删除吗？")
        verify(findIn(dialog, "cancelButton").activeFocus)
        keyClick(Qt.Key_Return)
        tryCompare(dialog, "visible", false)
        tryVerify(() => view.activeFocus, 1000, "focus back in the list")
        compare(holder.count, rows)
        compare(view.currentIndex, rows - 10)

        // Delete, Tab to "确定", Enter: deleted; the list stays where it was, focused.
        keyClick(Qt.Key_Delete)
        tryCompare(dialog, "opened", true)
        keyClick(Qt.Key_Tab)
        verify(findIn(dialog, "okButton").activeFocus)
        keyClick(Qt.Key_Return)
        tryCompare(AppContainer, kinds[data.kind].count, rows - 1)
        tryCompare(holder, "count", rows - 1)
        tryCompare(dialog, "visible", false)
        tryVerify(() => view.visible && view.activeFocus, 2000, "focus stays in the list")
        compare(view.currentIndex, rows - 10)
        tryCompare(view.currentItem.model, kinds[data.kind].key, next)
        fuzzyCompare(view.contentY, position, 1)
        verifyCurrentShown(view)
        for (let i = 0; i < view.count; ++i)
            verify(holder.model.data(holder.model.index(i, 0), 256)[kinds[data.kind].key] !== doomed)

        // The last card deleted: the card before it becomes the current one.
        keyClick(Qt.Key_End)
        keyClick(Qt.Key_Delete)
        tryCompare(dialog, "opened", true)
        keyClick(Qt.Key_Tab)
        keyClick(Qt.Key_Enter, Qt.KeypadModifier)
        tryCompare(holder, "count", rows - 2)
        tryCompare(dialog, "visible", false)
        tryVerify(() => view.visible && view.activeFocus, 2000, "focus stays in the list")
        compare(view.currentIndex, rows - 3)
        verifyCurrentShown(view)
    }

    // A list focused by dragging it (away from the search field) shows no ring until a key
    // moves in it.
    function test_dragFocusShowsNoRing() {
        const view = showRecords("bazi")
        focusSearch("bazi")
        mouseDrag(view, view.width / 2, view.height - 40, 0, -200)
        tryVerify(() => view.activeFocus)
        verify(!ringOf(view.currentItem).visible)
        keyClick(Qt.Key_Down)
        verify(ringOf(view.currentItem).visible)
    }
}
