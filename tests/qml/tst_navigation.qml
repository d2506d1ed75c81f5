import QtQuick
import QtQuick.Controls
import QtTest
import App

// The navigation follows the window width: a drawer below 600, a 72-wide rail from 600,
// a 220-wide extended rail from 840; every tab stays built while another is shown.
Item {
    id: host
    width: 1200
    height: 700

    Component {
        id: navigationComponent
        MainNavigation {
            desktopPlatform: true
            height: host.height
        }
    }

    TestCase {
        name: "MainNavigation"
        when: windowShown

        function test_layoutByWidth_data() {
            return [
                { tag: "599", width: 599, mode: "drawer", rail: 0, menu: true },
                { tag: "600", width: 600, mode: "rail", rail: 72, menu: false },
                { tag: "839", width: 839, mode: "rail", rail: 72, menu: false },
                { tag: "840", width: 840, mode: "extended", rail: 220, menu: false },
                { tag: "1366", width: 1366, mode: "extended", rail: 220, menu: false }
            ]
        }

        function test_layoutByWidth(data) {
            const nav = createTemporaryObject(navigationComponent, host, { width: data.width })
            verify(nav)
            compare(nav.layoutMode, data.mode)
            const rail = findChild(nav, "rail")
            compare(rail.visible, data.rail > 0)
            if (data.rail > 0)
                compare(rail.width, data.rail)
            // The top bar with its menu button exists only in the narrow layout.
            const menu = findChild(nav, "menuButton")
            compare(menu !== null && menu.visible, data.menu)
            compare(findChild(nav, "drawer") !== null, data.menu)
            const pages = findChild(nav, "pages")
            compare(pages.x, data.rail)
            compare(pages.width, data.width - data.rail)
        }

        function test_phoneWidthUsesBottomBar() {
            const nav = createTemporaryObject(navigationComponent, host, { width: 400, desktopPlatform: false })
            compare(nav.layoutMode, "bottom")
            verify(findChild(nav, "bottomBar").visible)
            verify(findChild(nav, "menuButton") === null)
        }

        function test_drawerPicksDestination() {
            const nav = createTemporaryObject(navigationComponent, host, { width: 599 })
            const drawer = findChild(nav, "drawer")
            verify(drawer)
            mouseClick(findChild(nav, "menuButton"))
            tryCompare(drawer, "opened", true)
            // The third entry of the drawer is 奇门遁甲.
            const entry = findDrawerEntry(drawer, "奇门遁甲")
            verify(entry)
            mouseClick(entry)
            tryCompare(drawer, "visible", false)
            compare(nav.selectedIndex, 2)
            compare(findChild(nav, "pages").currentIndex, 2)
        }

        function findDrawerEntry(drawer, label) {
            const stack = [drawer.contentItem]
            while (stack.length) {
                const item = stack.pop()
                if (item.label === label && item.activated !== undefined)
                    return item
                for (let i = 0; i < item.children.length; ++i)
                    stack.push(item.children[i])
            }
            return null
        }

        function test_railSwitchesTabsAndKeepsPages() {
            const nav = createTemporaryObject(navigationComponent, host, { width: 1000 })
            const pages = findChild(nav, "pages")
            compare(pages.children.length, 4)
            const bazi = pages.children[1]
            compare(bazi.objectName, "baziListPage")
            nav.select(1)
            compare(pages.currentIndex, 1)
            nav.select(3)
            compare(pages.currentIndex, 3)
            // The hidden BaZi screen is the same object, not rebuilt.
            compare(pages.children[1], bazi)
        }
    }
}
