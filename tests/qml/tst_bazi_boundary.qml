import QtQuick
import QtQuick.Controls
import QtTest
import App

// The boundary note on the chart: shown within minutes of a pillar change, a tap or Enter
// opens the twin chart on the other side, and only the draft changes.
Item {
    id: host
    width: 600
    height: 900

    TestCase {
        name: "BaziBoundary"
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

        function stems() {
            return [0, 1, 2, 3].map(i => find("cell" + i, find("stemRow", panel)).text).join("")
        }

        function moment() {
            return AppContainer.baziCreate.date.text
        }

        function init() {
            const d = AppContainer.baziCreate
            d.reset()
            d.setGender(Gender.Male)
            panel = createTemporaryObject(panelComponent, host)
            verify(panel)
        }

        function test_lichunTwinAndBack() {
            const d = AppContainer.baziCreate
            d.setDate(ChineseCalendar.makeDateTime(2024, 2, 4, 16, 20))
            const note = find("boundaryNote", panel)
            tryCompare(note, "visible", true)
            compare(note.contentItem.text, "距立春还有7分3秒，点此看交接后的命盘")
            compare(stems(), "癸乙戊庚")

            mouseClick(note)
            compare(moment(), "2024-02-04 16:27:03")
            compare(stems(), "甲丙戊庚")
            compare(note.contentItem.text, "正值立春，点此看交接前的命盘")

            note.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(moment(), "2024-02-04 16:27:02")
            compare(stems(), "癸乙戊庚")
        }

        function test_noNoteAwayFromBoundaries() {
            AppContainer.baziCreate.setDate(ChineseCalendar.makeDateTime(2000, 1, 1, 12, 0))
            compare(find("boundaryNote", panel).visible, false)
        }

        function test_correctionAcross2300() {
            const d = AppContainer.baziCreate
            d.setDate(ChineseCalendar.makeDateTime(2000, 1, 1, 22, 55))
            d.setIsSolar(true)
            d.setLongitude(125)
            const note = find("boundaryNote", panel)
            tryCompare(note, "visible", true)
            compare(note.contentItem.text, "23:00换日已过15分钟，点此看交接前的命盘")
            mouseClick(note)
            compare(moment(), "2000-01-01 22:39:59")
            compare(d.isSolar, true)
        }
    }
}
