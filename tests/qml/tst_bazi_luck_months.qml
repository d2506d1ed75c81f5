import QtQuick
import QtQuick.Controls
import QtTest
import App

// The luck card's start line and the month pillars of the chosen annual year: the current
// year at first, another chosen by a tap or by keys (Tab to the rows, Up/Down, Enter or Space).
Item {
    id: host
    width: 600
    height: 900

    TestCase {
        name: "BaziLuckMonths"
        when: windowShown

        Component {
            id: panelComponent
            BaziPanel {
                width: 600
                height: 900
                draft: AppContainer.baziCreate
            }
        }

        property var panel: null
        property var card: null

        function find(objectName, from) {
            const stack = [from]
            while (stack.length) {
                const item = stack.pop()
                if (!item)
                    continue
                if (item.objectName === objectName)
                    return item
                if (item.children)
                    for (let i = 0; i < item.children.length; ++i) stack.push(item.children[i])
                if (item.contentItem && item.contentItem !== item)
                    stack.push(item.contentItem)
            }
            return null
        }

        function monthTexts() {
            const out = []
            for (let i = 0; i < 12; ++i) {
                const cell = find("month" + i, card)
                out.push(cell ? find("pairText", cell).text + " " + find("termText", cell).text : "")
            }
            return out
        }

        function init() {
            const d = AppContainer.baziCreate
            d.reset()
            d.setGender(Gender.Male)
            // 1988-03-14 09:30, male: 戊辰 year, forward; day stem 戊.
            d.setDate(ChineseCalendar.makeDateTime(1988, 3, 14, 9, 30))
            panel = createTemporaryObject(panelComponent, host)
            verify(panel)
            card = find("luckCard", panel)
            verify(card)
        }

        // Scrolls the chart so that `item` shows (a tap needs it inside the window).
        function show(item) {
            const top = item.mapToItem(panel.contentItem, 0, 0).y
            panel.contentY = Math.max(0, Math.min(top - 100, panel.contentHeight - panel.height))
        }

        // The tab of the period page holding `year`.
        function openPageOf(year) {
            const pages = card.luck.pages
            for (let i = 0; i < pages.length; ++i)
                if (pages[i].years.some(y => y.year === year)) {
                    card.currentTab = i + 1
                    return
                }
            fail("no page holds " + year)
        }

        function heading() {
            return find("annualMonthsHeading", card).text
        }

        function test_startLine() {
            // Forward from E = 1988-03-14 09:30 (h 5) to L = 清明 1988-04-04 21:39 (h 11): D 21,
            // H 6, M 84 + 2 = 86: 7 y 2 m 0 d; 1995-03-14, then 1995-05-14.
            compare(find("luckStart", card).text, "出生后 7 年 2 个月 0 天起运，1995-05-14 交运")
        }

        function test_currentYearAtFirst() {
            const year = card.luck.currentYear
            compare(heading(), year + "年 流月")
            compare(monthTexts().filter(t => t !== "").length, 12)
        }

        function test_chooseByMouse() {
            openPageOf(2024)
            const row = find("yearRow2024", card)
            tryCompare(row, "visible", true)
            show(row)
            waitForRendering(panel)
            mouseClick(row)
            compare(heading(), "2024年 流月")
            // Day stem 戊: 丙 is its 枭神, 丁 its 正印, 庚 its 食神.
            const texts = monthTexts()
            compare(texts[0], "(枭神)丙寅 立春 2/4")
            compare(texts[1], "(正印)丁卯 惊蛰 3/5")
            compare(texts[4], "(食神)庚午 芒种 6/5")
            compare(texts[11], "(正印)丁丑 小寒 1/5")
            compare(row.activeFocus, false) // a tap chooses without taking focus
        }

        // A page's rows are one Tab stop: the chosen year's row, or the page's first when the
        // chosen year lies elsewhere. Up and Down step and choose, Enter and Space choose.
        function test_chooseByKeys_data() {
            return [{ tag: "page of the chosen year", other: false },
                    { tag: "another page", other: true }]
        }
        function test_chooseByKeys(data) {
            card.chosenYear = 2030
            openPageOf(data.other ? 2015 : 2030)
            const stop = data.other ? 2015 : 2030
            const focused = () => String(host.Window.activeFocusItem.objectName)
            const tabs = find("luckTabs", card)
            tabs.currentItem.forceActiveFocus(Qt.TabFocusReason)
            for (let i = 0; i < 20 && !focused().startsWith("yearRow"); ++i)
                keyClick(Qt.Key_Tab)
            compare(focused(), "yearRow" + stop)
            compare(host.Window.activeFocusItem.visualFocus, true)
            keyClick(Qt.Key_Tab)
            verify(!focused().startsWith("yearRow"), "one Tab leaves the rows, not " + focused())
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            compare(focused(), "yearRow" + stop)

            keyClick(Qt.Key_Down)
            compare(focused(), "yearRow" + (stop + 1))
            compare(heading(), (stop + 1) + "年 流月")
            keyClick(Qt.Key_Up)
            compare(heading(), stop + "年 流月")
            if (data.other) {
                keyClick(Qt.Key_Up) // already at the first row: stays
                compare(focused(), "yearRow2015")
                compare(heading(), "2015年 流月")
            }
            // Chosen elsewhere (a tap on another page), then chosen again here by the keys.
            for (const key of [Qt.Key_Space, Qt.Key_Return]) {
                card.chosenYear = 2005
                keyClick(key)
                compare(heading(), stop + "年 流月")
            }
            keyClick(Qt.Key_Down)
            keyClick(Qt.Key_Tab)
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            compare(focused(), "yearRow" + (stop + 1), "the stop follows the chosen row")
        }

        function test_monthsOfAChosenYearByKeys() {
            openPageOf(2025)
            card.chosenYear = 2025
            find("yearRow2025", card).forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Down)
            compare(monthTexts()[0], "(食神)庚寅 立春 2/4")
            keyClick(Qt.Key_Up)
            compare(monthTexts()[0], "(比肩)戊寅 立春 2/3")
        }

        // The tabs are one Tab stop too; Left/Right choose with the ring shown. Whatever the
        // keyboard reaches is scrolled into the window.
        function test_tabsOneStopAndFocusInView() {
            panel.height = 400
            panel.contentY = 0
            const tabs = find("luckTabs", card)
            const focused = () => host.Window.activeFocusItem
            const inView = item => {
                const y = item.mapToItem(panel, 0, 0).y
                return y >= 0 && y + item.height <= panel.height
            }
            verify(!inView(tabs), "the tabs start below the window")
            tabs.itemAt(0).forceActiveFocus(Qt.TabFocusReason)
            tryVerify(() => inView(tabs), 2000, "the focused tab is scrolled in")
            keyClick(Qt.Key_Right)
            keyClick(Qt.Key_Right)
            compare(card.currentTab, 2)
            compare(focused(), tabs.itemAt(2))
            compare(focused().visualFocus, true)
            keyClick(Qt.Key_Left)
            compare(card.currentTab, 1)
            compare(focused(), tabs.itemAt(1))
            keyClick(Qt.Key_Left)
            keyClick(Qt.Key_Left) // already at 大运: stays
            compare(card.currentTab, 0)
            keyClick(Qt.Key_Right)

            keyClick(Qt.Key_Tab)
            const row = focused()
            verify(String(row.objectName).startsWith("yearRow"), row.objectName)
            tryVerify(() => inView(row), 2000, "the year row is scrolled in")
            for (let i = 0; i < 4; ++i)
                keyClick(Qt.Key_Down)
            tryVerify(() => inView(focused()), 2000, "the row stepped to is in view")
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            compare(focused(), tabs.itemAt(1), "the tabs are one stop back")
            keyClick(Qt.Key_Tab, Qt.ShiftModifier)
            verify(focused() !== tabs.itemAt(0), "a second Shift+Tab leaves the tabs")
        }

        function test_currentMonthInRed() {
            // The moment now lies in the annual year of this Gregorian year or of the one
            // before (before 立春): between the two, exactly one month is current, drawn red.
            const year = card.luck.currentYear
            let current = []
            for (const y of [year - 1, year]) {
                card.chosenYear = y
                for (let i = 0; i < 12; ++i) {
                    const cell = find("month" + i, card)
                    const red = Qt.colorEqual(find("pairText", cell).color, card.redText)
                    compare(red, cell.current)
                    if (cell.current)
                        current.push(y + "/" + i)
                }
            }
            compare(current.length, 1, current.join())
        }

        function test_yearBeyondTheCalendar() {
            // Born 2150: the later periods run past 2199, whose months the calendar cannot give.
            AppContainer.baziCreate.setDate(ChineseCalendar.makeDateTime(2150, 6, 1, 12, 0))
            openPageOf(2205)
            const row = find("yearRow2205", card)
            tryCompare(row, "visible", true)
            show(row)
            waitForRendering(panel)
            mouseClick(row)
            compare(heading(), "2205年 流月")
            compare(find("annualMonthsEmpty", card).visible, true)
            compare(find("annualMonthsGrid", card).visible, false)
        }

        function test_monthsFollowThePage() {
            // Period 0 (1988–1994) has seven rows, the others ten: the month row moves up and
            // down with the page rather than staying where the first page left it.
            const months = find("annualMonths", card)
            const page = find("luckTable", card).parent
            for (const tab of [1, 5, 1]) {
                card.currentTab = tab
                const rows = card.luck.pages[tab - 1].years.length
                tryCompare(page, "height", 30 * rows)
                tryVerify(() => months.mapToItem(card, 0, 0).y >= page.mapToItem(card, 0, 0).y + page.height)
                tryVerify(() => months.mapToItem(card, 0, 0).y <= page.mapToItem(card, 0, 0).y + page.height + 20)
            }
        }

        function test_layoutAtWidths_data() {
            // The cards inside: 844, 444 (a 500 px window) and 244 px wide.
            return [{ tag: "wide", width: 900, columns: 6 }, { tag: "500 px window", width: 500, columns: 6 },
                    { tag: "narrow", width: 300, columns: 3 }]
        }

        function test_layoutAtWidths(data) {
            panel.width = data.width
            const grid = find("annualMonthsGrid", card)
            tryCompare(grid, "columns", data.columns)
            tryCompare(grid, "height", Math.ceil(12 / data.columns) * grid.cellHeight)
            // No cell runs past the card's edge or is cut.
            for (let i = 0; i < 12; ++i) {
                const text = find("pairText", find("month" + i, card))
                verify(!text.truncated, text.text + " is cut at " + data.width)
                const right = text.mapToItem(card, text.width, 0).x
                verify(right <= card.width + 0.5, text.text + " ends at " + right)
            }
            // The card grows with the grid: its last line lies inside the card.
            const last = find("termText", find("month11", card))
            tryVerify(() => last.mapToItem(card, 0, last.height).y <= card.height + 0.5)
        }
    }
}
