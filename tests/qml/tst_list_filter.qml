import QtQuick
import QtQuick.Controls
import QtTest
import App
import "find_item.js" as Finder

// What the lists tell about their filter options, on the whole app and a real store: each
// list marks its filter button and shows "已筛选 · 清除" while options are in force, and 清除
// (by mouse or keys) brings the whole list back; the drawer marks which sort leads, and
// the order of the cards is the one it marks.
TestCase {
    name: "ListFilter"
    when: windowShown
    width: 1100
    height: 800

    property var app: null

    Component {
        id: appComponent
        MyApp { width: 1100; height: 800 }
    }

    function find(objectName, from) { return Finder.find(app.contentItem, app.Overlay.overlay, objectName, from) }
    function at(y, m, d) { return ChineseCalendar.makeDateTime(y, m, d, 10, 0) }
    function day(y, m, d) { return ChineseCalendar.makeDateTime(y, m, d, 0, 0) }
    function isDefault(o) {
        return o.dateRange === undefined && o.createdAtRange === undefined && o.sortByDateDesc
            && o.sortByCreatedAtDesc && !o.dateSortLeads
    }
    function page(tab) { return app.navigation().pages.children[tab] }

    function initTestCase() {
        app = appComponent.createObject(null)
        app.show()
        app.requestActivate()
        tryVerify(() => app.active)
        // Two records of each kind, one dated in 1990 and one in 2010.
        AppContainer.liuyaoList.addList([
            { question: "早", zhuaGua: "坤", summary: "", yaoList: ["shaoyin", "shaoyin", "shaoyin", "shaoyin", "shaoyin", "shaoyin"],
              date: at(1990, 5, 1), createdAt: at(2026, 12, 1) },
            { question: "晚", zhuaGua: "乾", summary: "", yaoList: ["shaoyang", "shaoyang", "shaoyang", "shaoyang", "shaoyang", "shaoyang"],
              date: at(2010, 5, 1), createdAt: at(2026, 12, 2) }
        ])
        AppContainer.baziList.addList([
            { name: "早生晚建", gender: 1, date: at(1990, 5, 1), createdAt: at(2026, 12, 3) },
            { name: "晚生早建", gender: 0, date: at(2010, 5, 1), createdAt: at(2026, 12, 1) },
            { name: "无日期", gender: 1, createdAt: at(2026, 12, 2) }
        ])
        AppContainer.qimenList.addList([
            { question: "早", date: at(1990, 5, 1), createdAt: at(2026, 12, 1) },
            { question: "晚", date: at(2010, 5, 1), createdAt: at(2026, 12, 2) }
        ])
    }

    function cleanupTestCase() {
        app.destroy()
    }

    // Confirms the drawer of the list on `tab` after `change` has edited its working copy.
    function applyInDrawer(tab, change) {
        const listPage = page(tab)
        mouseClick(find("filterButton", listPage))
        const drawer = listPage.filterDrawer
        tryCompare(drawer, "opened", true)
        change(drawer)
        mouseClick(find("confirmButton", drawer.contentItem))
        tryCompare(drawer, "visible", false)
    }

    function test_1_activeFilterIsShown_data() {
        return [{ tag: "liuyao", tab: 0, total: 2 }, { tag: "bazi", tab: 1, total: 3 }, { tag: "qimen", tab: 2, total: 2 }]
    }
    function test_1_activeFilterIsShown(data) {
        app.navigation().select(data.tab)
        const listPage = page(data.tab)
        tryVerify(() => listPage.list.status === RecordList.Data && listPage.list.count === data.total)
        tryVerify(() => find("filterButton", listPage) !== null)
        const filterButton = find("filterButton", listPage)
        compare(find("filterActiveDot", listPage), null, "no mark while nothing is filtered")
        compare(find("filterStatus", listPage), null)

        // A date range keeps the 2010 record only.
        applyInDrawer(data.tab, drawer => { drawer.dateRange = [day(2000, 1, 1), day(2020, 1, 1)] })
        tryCompare(listPage.list, "count", 1)
        verify(find("filterActiveDot", listPage) !== null, "the filter button is marked")
        tryVerify(() => find("filterStatus", listPage) !== null, 2000, "the line above the list")
        compare(find("filterStatusText", listPage).text, "已筛选 ·")
        // The line sits between the top bar and the cards.
        const line = find("filterStatus", listPage)
        const cards = find("recordList", listPage)
        verify(line.mapToItem(null, 0, 0).y + line.height <= cards.mapToItem(null, 0, 0).y + 0.5)

        // 清除 by keys: Tab from the filter button reaches it, Space clears, and the focus
        // goes back to the filter button.
        filterButton.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Tab)
        const clear = find("clearFilterButton", listPage)
        compare(app.activeFocusItem, clear)
        verify(find("focusRing") !== null, "the focus shows")
        keyClick(Qt.Key_Space)
        tryCompare(listPage.list, "count", data.total)
        verify(isDefault(AppContainer.fliterOptions.option(data.tab)))
        tryVerify(() => find("filterActiveDot", listPage) === null)
        compare(find("filterStatus", listPage), null)
        compare(app.activeFocusItem, filterButton)

        // A changed order alone is in force too, and says so.
        applyInDrawer(data.tab, drawer => mouseClick(find("segment_顺序", find("sortByCreatedAt", drawer.contentItem))))
        tryVerify(() => find("filterStatusText", listPage) !== null)
        compare(find("filterStatusText", listPage).text, "已改排序 ·")
        verify(find("filterActiveDot", listPage) !== null)
        mouseClick(find("clearFilterButton", listPage))
        tryVerify(() => find("filterStatus", listPage) === null)
        compare(find("filterActiveDot", listPage), null)
        verify(isDefault(AppContainer.fliterOptions.option(data.tab)))
    }

    // Both sort choices always show a direction; the drawer says which one leads, and the
    // cards come in that order. Choosing "倒序" where it is already chosen still makes that
    // sort lead: the same two "倒序" give either order, and only the mark tells them apart.
    function test_2_sortLeaderIsMarked() {
        app.navigation().select(1)
        const listPage = page(1)
        tryCompare(listPage.list, "count", 3)
        const names = () => {
            const view = find("recordList", listPage)
            const out = []
            for (let i = 0; view && i < view.count; ++i)
                if (view.itemAtIndex(i)) out.push(view.itemAtIndex(i).name)
            return out.join()
        }
        const byCreation = "早生晚建,无日期,晚生早建"
        const byBirth = "晚生早建,早生晚建,无日期"
        const steps = [
            { what: "as the kind starts", click: null, dateLeads: false, order: byCreation },
            { what: "按日期 倒序 again", click: "sortByDate", dateLeads: true, order: byBirth },
            { what: "按创建日期 倒序 again", click: "sortByCreatedAt", dateLeads: false, order: byCreation },
            { what: "按日期 倒序 once more", click: "sortByDate", dateLeads: true, order: byBirth }
        ]
        for (const step of steps) {
            mouseClick(find("filterButton", listPage))
            const drawer = listPage.filterDrawer
            tryCompare(drawer, "opened", true)
            // The drawer opens on the order in force.
            const dateRank = find("dateSortRank", drawer.contentItem)
            const createdRank = find("createdSortRank", drawer.contentItem)
            const shown = () => dateRank.text + "/" + createdRank.text
            compare(find("segment_倒序", find("sortByDate", drawer.contentItem)).chosen, true)
            compare(find("segment_倒序", find("sortByCreatedAt", drawer.contentItem)).chosen, true)
            if (step.click) {
                mouseClick(find("segment_倒序", find(step.click, drawer.contentItem)))
                compare(shown(), step.dateLeads ? "主排序/次排序" : "次排序/主排序", step.what + ", before 确定")
            }
            mouseClick(find("confirmButton", drawer.contentItem))
            tryCompare(drawer, "visible", false)
            tryVerify(() => names() === step.order, 2000, step.what + ": " + names())

            mouseClick(find("filterButton", listPage))
            tryCompare(drawer, "opened", true)
            compare(shown(), step.dateLeads ? "主排序/次排序" : "次排序/主排序", step.what + ", reopened")
            drawer.close()
            tryCompare(drawer, "visible", false)
        }
        mouseClick(find("clearFilterButton", listPage))
        tryVerify(() => names() === byCreation)
    }
}
