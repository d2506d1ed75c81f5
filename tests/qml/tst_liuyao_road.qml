import QtQuick
import QtQuick.Controls
import QtTest
import App

// The LiuYao road on a real store file: list → cast by digits, by taps, by the coins
// (six tosses and 一键随机) and on a month and day pair with suggestions → chart values →
// save → card → reopen → delete.
TestCase {
    id: road
    name: "LiuyaoRoad"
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
        // Popups live in the overlay.
        if (!from) {
            const overlay = app.Overlay.overlay
            return overlay ? find(objectName, overlay) : null
        }
        return null
    }

    // Waits until the named item exists and shows (sections appear with an animation).
    function waitFind(objectName, from) {
        tryVerify(() => find(objectName, from) !== null, 2000, objectName + " never showed")
        return find(objectName, from)
    }

    // Looks inside a popup (dialog, drawer): its content, header and footer.
    function findIn(popup, objectName) {
        return find(objectName, popup.contentItem) || (popup.footer && find(objectName, popup.footer))
            || (popup.header && find(objectName, popup.header))
    }

    // Scrolls a Flickable so that the item is on screen before it is clicked.
    function reveal(flickable, item) {
        const y = item.mapToItem(flickable.contentItem, 0, 0).y
        flickable.contentY = Math.max(0, Math.min(y - flickable.height / 2,
                                                  flickable.contentHeight - flickable.height))
        wait(50)
        return item
    }

    function listPage() { return app.navigation().pages.children[0] }
    function currentPage() { return Router.stack.currentItem }

    // Types ASCII text key by key into the focused item.
    function keyClicks(text) {
        for (const c of text) {
            if (c === " ") keyClick(Qt.Key_Space)
            else if (c === ",") keyClick(Qt.Key_Comma)
            else if (c === ".") keyClick(Qt.Key_Period)
            else if (c === "-") keyClick(Qt.Key_Minus)
            else keyClick(c)
        }
    }

    function typeInto(field, text) {
        field.forceActiveFocus()
        field.selectAll()
        keyClick(Qt.Key_Backspace)
        keyClicks(text)
    }


    function lineTypes(input) { return input.lines.join(",") }

    // StackView swallows presses while a transition runs, and a moving list takes the
    // press as the end of its flick: tap a card only once both stand still.
    function tapCard(list, index) {
        tryCompare(Router.stack, "busy", false)
        tryVerify(() => !list.moving && list.itemAtIndex(index) !== null)
        mouseClick(list.itemAtIndex(index))
    }

    function openNew() {
        tryCompare(Router.stack, "busy", false)
        mouseClick(find("addButton", listPage()))
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        const page = currentPage()
        compare(page.objectName, "liuyaoPage")
        tryVerify(() => page.input !== null)
        return page
    }

    // Leaving work not saved asks first; `discard` answers "确定".
    function closePage(discard) {
        const page = currentPage()
        mouseClick(find("pageBack", page))
        if (discard) {
            tryCompare(page.leaveGuard, "opened", true)
            mouseClick(findIn(page.leaveGuard.dialog, "okButton"))
        }
        tryCompare(Router.stack, "depth", 1)
        tryCompare(Router.stack, "busy", false)
    }

    function initTestCase() {
        app = appComponent.createObject(null)
        verify(app)
        app.show()
        tryVerify(() => app.visible)
        app.navigation().select(0)
        tryCompare(listPage().list, "status", RecordList.Data)
    }

    // A failed step must not leave its screen open for the next one.
    function cleanup() {
        while (Router.stack.depth > 1) {
            Router.pop()
            tryCompare(Router.stack, "busy", false)
        }
    }

    function test_1_emptyList() {
        const page = listPage()
        tryVerify(() => find("emptyState", page) !== null)
        compare(find("searchField", page).labelText, "搜索(共 0 条记录)")
        compare(find("emptyState", page).title, "暂无六爻数据")
    }

    function test_2_digitsTapsAndModeSwitch() {
        const page = openNew()
        const input = page.input
        compare(lineTypes(input), "shaoyin,shaoyin,shaoyin,shaoyin,shaoyin,shaoyin")
        // The digits field takes only 0–3, at most six; the first digit is the bottom line.
        typeInto(input.digitsField, "0149231")
        compare(input.digitsField.text, "01231")
        typeInto(input.digitsField, "012321")
        compare(lineTypes(input), "shaoyang,shaoyin,laoyang,shaoyin,shaoyang,laoyin")
        // A tap steps the line and rewrites the digits from the bottom up.
        typeInto(input.digitsField, "")
        input.resetLines()
        const bottom = waitFind("line5", input)
        mouseClick(reveal(input, bottom), 10, bottom.height / 2)
        compare(input.lines[5], "shaoyang")
        compare(input.digitsField.text, "122222")
        mouseClick(bottom, 10, bottom.height / 2)
        compare(input.lines[5], "laoyang")
        compare(find("moveMark", bottom).text, "○")
        // Switching to 随机 and back resets the lines; the digits field keeps its text.
        mouseClick(reveal(input, find("segment_随机", input)))
        compare(lineTypes(input), "shaoyin,shaoyin,shaoyin,shaoyin,shaoyin,shaoyin")
        // Lines do not react to taps while the coins cast them.
        mouseClick(reveal(input, find("line0", input)), 10, 5)
        compare(input.lines[0], "shaoyin")
        mouseClick(reveal(input, find("segment_手工", input)))
        compare(input.digitsField.text, "322222")
        closePage()
    }

    function test_3_sixTossesThenStartOver() {
        const page = openNew()
        const input = page.input
        mouseClick(reveal(input, find("segment_随机", input)))
        tryVerify(() => input.coinInput !== null)
        const coins = input.coinInput
        coins.tosser.seed = 11
        const toss = waitFind("tossButton", input)
        compare(toss.text, "点击开始第1次摇卦")
        for (let i = 0; i < 6; ++i) {
            mouseClick(reveal(input, toss))
            compare(toss.text, "停止")
            wait(100)
            mouseClick(toss)
        }
        compare(toss.text, "重新摇卦")
        // Each toss cast the line its faces give.
        verify(input.lines.every(l => ["shaoyin", "shaoyang", "laoyang", "laoyin"].indexOf(l) >= 0))
        const cast = lineTypes(input)
        // The next press clears all six lines.
        mouseClick(toss)
        compare(lineTypes(input), "shaoyin,shaoyin,shaoyin,shaoyin,shaoyin,shaoyin")
        compare(toss.text, "点击开始第1次摇卦")
        // 一键随机 with the same seed casts six lines at once.
        coins.tosser.seed = 5
        mouseClick(find("randomAllButton", input))
        const once = lineTypes(input)
        coins.tosser.seed = 5
        mouseClick(find("randomAllButton", input))
        compare(lineTypes(input), once)
        closePage(true)
        verify(cast.length > 0)
    }

    function test_4_ganzhiChartWithSuggestionsSaved() {
        const page = openNew()
        const input = page.input
        mouseClick(find("segment_干支", input))
        const month = waitFind("monthField", input)
        const day = waitFind("dayField", input)
        // Both empty: two messages; nothing starts.
        mouseClick(reveal(input, find("startButton", input)))
        compare(find("monthError", input).text, "地支月份不能为空")
        compare(find("dayError", input).text, "干支日期不能为空")
        month.forceActiveFocus()
        month.text = "寅月"
        day.forceActiveFocus()
        day.text = "甲丑"
        mouseClick(reveal(input, find("startButton", input)))
        compare(find("monthError", input).text, "地支月份不正确")
        compare(find("dayError", input).text, "干支日期不正确")
        compare(page.showingChart, false)
        // Suggestions: typing 甲 offers the six 甲 days; picking one sets the text.
        month.text = "寅"
        day.forceActiveFocus()
        day.text = "甲"
        tryVerify(() => day.popup.opened)
        compare(day.suggestions.length, 6)
        day.text = day.suggestions[0]
        compare(input.dayText, "甲子")
        // 姤 changing into 夬: 老阳 on top, 老阴 at the bottom.
        typeInto(input.digitsField, "011113")
        mouseClick(reveal(input, find("startButton", input)))
        tryCompare(page, "showingChart", true)
        tryVerify(() => page.panel !== null)
        const panel = page.panel
        compare(find("dateLine", panel).text, "寅月甲子日")
        compare(find("headerMain", panel).text, "[寅月  甲子日]")
        compare(find("headerChanged", panel).text, "[旬空：戌亥]")
        compare(find("mainTitle", panel).text, "乾宫:天风姤")
        compare(find("changedTitle", panel).text, "坤宫:泽天夬")
        compare(find("spirit5", panel).text, "青龙")
        compare(find("hidden5", panel).text, "子孙子水")
        compare(find("mainText", find("mainCell0", panel)).text, "父母戌土")
        compare(find("move", find("mainCell0", panel)).text, "○→")
        compare(find("mark", find("mainCell5", panel)).text, "世")
        compare(find("changedText", find("changedCell0", panel)).text, "父母未土")
        verify(find("starLine", panel).children.length >= 13)
        // The question is required.
        mouseClick(reveal(panel, find("saveButton", panel)))
        compare(find("questionError", panel).text, "卦题不能为空")
        // "返回" goes back to the input with what was cast.
        mouseClick(find("backButton", panel))
        tryCompare(page, "showingChart", false)
        tryVerify(() => page.input !== null && page.input.opacity === 1)
        compare(page.input.ganzhiMode, true)
        compare(page.input.dayText, "甲子")
        mouseClick(reveal(page.input, find("startButton", page.input)))
        tryVerify(() => page.panel !== null)
        page.panel.questionField.text = "问事业"
        page.panel.summaryField.text = "背景"
        page.panel.tagField.tags = ["工作"]
        mouseClick(reveal(page.panel, find("saveButton", page.panel)))
        tryCompare(Router.stack, "depth", 1)
        tryCompare(AppContainer, "liuyaoCount", 1)
        tryCompare(listPage().list, "count", 1)
    }

    function test_5_gregorianChartByDigits() {
        const page = openNew()
        const input = page.input
        input.setDate(ChineseCalendar.makeDateTime(2023, 12, 31, 23, 30))
        compare(find("dateButton", input).text, "2023-12-31")
        compare(find("timeButton", input).text, "23:30")
        typeInto(input.digitsField, "222222")
        mouseClick(reveal(input, find("startButton", input)))
        tryVerify(() => page.panel !== null)
        const panel = page.panel
        compare(find("dateLine", panel).text, "2023-12-31 23:30  星期日  癸卯年 甲子时")
        compare(find("headerMain", panel).text, "[甲子月  甲子日]")
        compare(find("mainTitle", panel).text, "坤宫:坤为地(六冲)")
        // No moving lines: no changed column.
        compare(find("changedTitle", panel), null)
        compare(find("changedCell0", panel), null)
        panel.questionField.text = "问出行"
        mouseClick(reveal(panel, find("saveButton", panel)))
        tryCompare(AppContainer, "liuyaoCount", 2)
        tryCompare(Router.stack, "depth", 1)
        tryCompare(Router.stack, "busy", false)
    }

    function test_6_cardsReopenAndDelete() {
        const page = listPage()
        const list = page.listView
        tryVerify(() => list && list.count === 2)
        const texts = []
        for (let i = 0; i < 2; ++i) {
            const card = list.itemAtIndex(i)
            verify(card)
            texts.push(find("titleText", card).text + "|" + find("dateText", card).text)
        }
        verify(texts.indexOf("寅月甲子日，姤之夬|寅月甲子日") >= 0, texts.join(" / "))
        verify(texts.indexOf("甲子月甲子日，坤|2023-12-31 23:30") >= 0, texts.join(" / "))

        // Search by hexagram name.
        // Chinese text arrives through the input method; hand it over as the field does.
        const field = find("searchField", page)
        field.controller.text = "姤"
        field.changed("姤")
        tryCompare(page.list, "count", 1)
        compare(find("searchField", page).labelText, "搜索(共 2 条记录)")

        // Reopen: the chart at once, no "返回", the saved values.
        tryVerify(() => {
            const card = list.itemAtIndex(0)
            const title = card ? find("titleText", card) : null
            return list.count === 1 && title !== null && title.text.indexOf("姤") >= 0
        })
        tapCard(list, 0)
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        const chart = currentPage()
        compare(chart.showingChart, true)
        tryVerify(() => chart.panel !== null)
        compare(find("backButton", chart.panel), null)
        compare(chart.panel.questionField.text, "问事业")
        compare(chart.panel.summaryField.text, "背景")
        compare(chart.panel.tagField.tags, ["工作"])
        compare(find("mainTitle", chart.panel).text, "乾宫:天风姤")
        const created = chart.record.createdAt
        chart.panel.questionField.text = "问事业（改）"
        mouseClick(reveal(chart.panel, find("saveButton", chart.panel)))
        tryCompare(Router.stack, "depth", 1)
        tryCompare(Router.stack, "busy", false)
        // A write reloads the whole list; the edited record keeps its place as one of two.
        mouseClick(find("clearButton", field))
        tryCompare(page.list, "count", 2)
        compare(AppContainer.liuyaoCount, 2)
        let edited = -1
        tryVerify(() => {
            for (let i = 0; i < 2; ++i) {
                const card = page.listView.itemAtIndex(i)
                const question = card ? find("questionText", card) : null
                if (question && question.text === "问事业（改）")
                    edited = i
            }
            return edited >= 0
        })

        // Delete it through the confirmation.
        tapCard(page.listView, edited)
        tryCompare(Router.stack, "depth", 2)
        tryCompare(Router.stack, "busy", false)
        const again = currentPage()
        compare(again.record.createdAt.getTime(), created.getTime())
        compare(again.record.yaoList.join(","), "laoyang,shaoyang,shaoyang,shaoyang,shaoyang,laoyin")
        mouseClick(find("deleteButton", again))
        tryCompare(again.deleteDialog, "opened", true)
        mouseClick(findIn(again.deleteDialog, "okButton"))
        tryCompare(Router.stack, "depth", 1)
        tryCompare(AppContainer, "liuyaoCount", 1)
    }

    // Lines not cast yet are drawn unlike any cast line; "开始起卦" before all six are cast
    // still casts, reads them as 少阴 and says so on the chart; "返回" keeps them uncast.
    // `cast` lists the lines (index 0 at the top) the row casts; the digits and the taps
    // cast 少阴 lines, which must still look cast.
    function test_7_partlyCast_data() {
        return [
            { tag: "coins", mode: "coins", cast: [5, 4], note: "未定的爻按少阴计：六爻、五爻、四爻、三爻" },
            { tag: "digits", mode: "digits", digits: "22", cast: [5, 4], note: "未定的爻按少阴计：六爻、五爻、四爻、三爻" },
            { tag: "taps", mode: "taps", cast: [2], note: "未定的爻按少阴计：六爻、五爻、三爻、二爻、初爻" },
            { tag: "six digits", mode: "digits", digits: "222222", cast: [0, 1, 2, 3, 4, 5], note: "" }
        ]
    }

    function test_7_partlyCast(data) {
        const page = openNew()
        const input = page.input
        const line = i => waitFind("line" + i, input)
        // An uncast line shows its outline instead of the blocks a yin line is drawn with.
        const showsUncast = i => {
            const uncast = find("unsetMark", line(i)) !== null
            compare(find("middleBlock", line(i)) === null, uncast, "line " + i + ": blocks or outline, not both")
            return uncast
        }
        for (let i = 0; i < 6; ++i)
            verify(showsUncast(i), "line " + i + " uncast at first")

        if (data.mode === "coins") {
            mouseClick(reveal(input, find("segment_随机", input)))
            tryVerify(() => input.coinInput !== null)
            input.coinInput.tosser.seed = 7
            const toss = waitFind("tossButton", input)
            for (let t = 0; t < data.cast.length; ++t) {
                mouseClick(reveal(input, toss))
                compare(toss.text, "停止")
                mouseClick(toss)
            }
            compare(toss.text, "点击开始第3次摇卦")
        } else if (data.mode === "digits") {
            typeInto(input.digitsField, data.digits)
        } else {
            // Four taps go round to 少阴 again, now cast.
            for (let t = 0; t < 4; ++t)
                mouseClick(reveal(input, line(2)), 10, line(2).height / 2)
            compare(input.lines[2], "shaoyin")
        }

        for (let i = 0; i < 6; ++i) {
            const cast = data.cast.indexOf(i) >= 0
            compare(showsUncast(i), !cast, "line " + i)
        }
        const lines = input.lines.slice()

        mouseClick(reveal(input, find("startButton", input)))
        tryVerify(() => page.panel !== null)
        const panel = page.panel
        compare(Array.from(page.draft.lines), lines)
        for (let i = 0; i < 6; ++i)
            if (data.cast.indexOf(i) < 0)
                compare(page.draft.lines[i], "shaoyin")
        verify(find("mainTitle", panel).text !== "")
        const note = find("uncastNote", panel)
        if (data.note === "")
            compare(note, null)
        else
            compare(note.text, data.note)

        mouseClick(reveal(panel, find("backButton", panel)))
        tryCompare(page, "showingChart", false)
        tryVerify(() => page.input !== null && page.input.opacity === 1)
        for (let i = 0; i < 6; ++i)
            compare(find("unsetMark", waitFind("line" + i, page.input)) !== null, data.cast.indexOf(i) < 0, "back: line " + i)
        compare(page.input.lines, lines)
        closePage(true)
    }
}
