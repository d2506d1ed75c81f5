import QtQuick
import QtQuick.Controls
import QtTest
import App

// Text still in the tag field when 保存 is pressed is saved as tags, on all three chart
// screens and a real store file; a stored chart with such text counts as changed.
TestCase {
    id: road
    name: "TagSave"
    when: windowShown
    width: 1100
    height: 800

    property var app: null

    Component {
        id: appComponent
        MyApp { width: 1100; height: 800 }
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
        if (!from) {
            const overlay = app.Overlay.overlay
            return overlay ? find(objectName, overlay) : null
        }
        return null
    }

    function findIn(popup, objectName) {
        return find(objectName, popup.contentItem) || (popup.footer && find(objectName, popup.footer))
            || (popup.header && find(objectName, popup.header))
    }

    function reveal(flickable, item) {
        const y = item.mapToItem(flickable.contentItem, 0, 0).y
        flickable.contentY = Math.max(0, Math.min(y - flickable.height / 2,
                                                  flickable.contentHeight - flickable.height))
        wait(50)
        return item
    }

    function keyClicks(text) {
        for (const c of text) {
            if (c === " ") keyClick(Qt.Key_Space)
            else if (c === ",") keyClick(Qt.Key_Comma)
            else keyClick(c)
        }
    }

    function typeInto(field, text) {
        field.forceActiveFocus()
        field.selectAll()
        keyClick(Qt.Key_Backspace)
        keyClicks(text)
    }

    function currentPage() { return Router.stack.currentItem }

    // Each kind: its tab, its count, how a new chart reaches its panel with `title` as its
    // name or question, and which field of the stored record holds that title.
    readonly property var kinds: ({
        bazi: {
            tab: 1, count: "baziCount", titleOf: r => r.name,
            cast(page, title) {
                typeInto(find("nameField", page), title)
                page.draft.setDateAndLunar(ChineseCalendar.makeDateTime(2024, 1, 16, 10, 0), false)
                mouseClick(find("startButton", page))
                tryCompare(page, "showingChart", true)
                return find("baziPanel", page)
            }
        },
        liuyao: {
            tab: 0, count: "liuyaoCount", titleOf: r => r.question,
            cast(page, title) {
                tryVerify(() => page.input !== null)
                mouseClick(reveal(page.input, find("startButton", page.input)))
                tryVerify(() => page.panel !== null)
                typeInto(reveal(page.panel, find("questionField", page.panel)), title)
                return page.panel
            }
        },
        qimen: {
            tab: 2, count: "qimenCount", titleOf: r => r.question,
            cast(page, title) {
                page.draft.setDate(ChineseCalendar.makeDateTime(2024, 1, 1, 12, 5))
                mouseClick(find("startButton", page))
                tryCompare(page, "showingChart", true)
                const panel = find("qimenPanel", page)
                typeInto(reveal(panel, find("questionField", panel)), title)
                return panel
            }
        }
    })

    function listPage(kind) {
        app.navigation().select(kinds[kind].tab)
        const page = app.navigation().pages.children[kinds[kind].tab]
        tryVerify(() => page.list && page.list.status === RecordList.Data)
        return page
    }

    function storedWithTitle(kind, title) {
        const list = listPage(kind).list
        for (let i = 0; i < list.count; ++i) {
            const record = list.model.data(list.model.index(i, 0), 256) // the record role
            if (kinds[kind].titleOf(record) === title)
                return record
        }
        return null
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
    }

    // `chips` are tags already in the field; `typed` is typed key by key after them and
    // left there.
    Component {
        id: bareField
        TagField {}
    }

    // Text arriving in one change, as a paste does: every finished piece becomes a tag, the
    // piece after the last separator stays in the field, and nothing is lost.
    function test_0_pastedText_data() {
        return [
            { tag: "two tags", pasted: "p, q", tags: ["p"], left: "q", entered: ["p", "q"] },
            { tag: "ended by a separator", pasted: "甲,乙,丙 ", tags: ["甲", "乙", "丙"], left: "", entered: ["甲", "乙", "丙"] },
            { tag: "spaces", pasted: "工作 家庭 健康", tags: ["工作", "家庭"], left: "健康", entered: ["工作", "家庭", "健康"] },
            { tag: "leading space keeps spaces", pasted: " 北京 上海", tags: [], left: " 北京 上海", entered: ["北京 上海"] },
            { tag: "leading space, comma", pasted: " 北京 上海,x", tags: ["北京 上海"], left: "x", entered: ["北京 上海", "x"] },
            { tag: "one word", pasted: "单", tags: [], left: "单", entered: ["单"] },
            { tag: "separators only after a word", pasted: "a,, ,", tags: ["a"], left: "", entered: ["a"] },
        ]
    }
    function test_0_pastedText(data) {
        const field = createTemporaryObject(bareField, road)
        field.input.text = data.pasted
        compare(field.tags, data.tags)
        compare(field.input.text, data.left)
        compare(field.enteredTags, data.entered)
    }

    function test_1_typedTextSaved_data() {
        const cases = [
            { name: "after a chip", chips: [], typed: "tagA, tagB", expected: ["tagA", "tagB"] },
            { name: "nothing ended", chips: [], typed: "solo", expected: ["solo"] },
            { name: "leading space keeps inner spaces", chips: ["x"], typed: " bing ding", expected: ["x", "bing ding"] },
            { name: "duplicate of a chip", chips: ["x"], typed: " x", expected: ["x"] },
            { name: "blank", chips: ["x"], typed: "   ", expected: ["x"] }
        ]
        const rows = []
        for (const kind of ["bazi", "liuyao", "qimen"])
            cases.forEach((c, i) => rows.push({ tag: kind + ": " + c.name, kind: kind, title: kind + "Case" + i,
                                                chips: c.chips, typed: c.typed, expected: c.expected }))
        return rows
    }

    function test_1_typedTextSaved(data) {
        const kind = kinds[data.kind]
        const list = listPage(data.kind)
        const before = AppContainer[kind.count]
        tryCompare(Router.stack, "busy", false)
        mouseClick(find("addButton", list))
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        const page = currentPage()
        const panel = kind.cast(page, data.title)
        const field = panel.tagField
        field.tags = data.chips
        const input = reveal(panel, find("tagInput", panel))
        input.forceActiveFocus()
        keyClicks(data.typed)
        mouseClick(reveal(panel, find("saveButton", panel)))
        tryCompare(Router.stack, "depth", 1)
        tryCompare(Router.stack, "busy", false)
        tryCompare(AppContainer, kind.count, before + 1)
        tryVerify(() => storedWithTitle(data.kind, data.title) !== null)
        compare(Array.from(storedWithTitle(data.kind, data.title).tags || []), data.expected)
    }

    function test_2_typedTextIsUnsavedWork_data() {
        return [{ tag: "bazi", kind: "bazi" }, { tag: "liuyao", kind: "liuyao" }, { tag: "qimen", kind: "qimen" }]
    }

    // A stored chart opened, a tag typed but not ended: leaving asks first.
    function test_2_typedTextIsUnsavedWork(data) {
        const page = listPage(data.kind)
        const view = page.listView
        tryCompare(Router.stack, "busy", false)
        tryVerify(() => view && !view.moving && view.itemAtIndex(0) !== null)
        mouseClick(view.itemAtIndex(0))
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        const chart = currentPage()
        tryVerify(() => find("tagInput", chart) !== null)
        compare(chart.unsaved, false)
        const panel = data.kind === "bazi" ? find("baziPanel", chart)
                                           : data.kind === "qimen" ? find("qimenPanel", chart) : chart.panel
        const input = reveal(panel, find("tagInput", panel))
        input.forceActiveFocus()
        keyClicks(" more")
        compare(chart.unsaved, true)
        mouseClick(find("pageBack", chart))
        tryCompare(chart.leaveGuard, "opened", true)
        mouseClick(findIn(chart.leaveGuard.dialog, "okButton"))
        tryCompare(Router.stack, "depth", 1)
    }
}
