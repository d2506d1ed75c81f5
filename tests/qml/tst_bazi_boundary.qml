import QtQuick
import QtQuick.Controls
import QtTest
import App

// The boundary note on the chart: shown within minutes of a pillar change, a tap or Enter
// opens the twin chart on the other side, and only the draft changes. From 23:00 the
// late-zi (夜子时) note opens that reading as a view and leads back. The setting
// "真太阳时含均时差" changes the chart, its text and its export alike.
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

        Component {
            id: settingsComponent
            SettingsPage { width: 600; height: 900 }
        }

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

        function text(objectName) {
            const item = find(objectName, panel)
            return item.contentItem && item.contentItem.text !== undefined ? item.contentItem.text : item.text
        }

        // Turns the setting on or off the way a user does: its row on the settings screen.
        function setEquationOfTime(on) {
            if (AppContainer.equationOfTime === on)
                return
            const page = createTemporaryObject(settingsComponent, host)
            const row = find("equationOfTimeRow", page)
            verify(row)
            mouseClick(row)
            tryCompare(AppContainer, "equationOfTime", on)
            compare(row.trailing, on ? "check" : "")
            page.destroy()
        }

        function cleanup() {
            setEquationOfTime(false)
        }

        // The place line with its no-break spaces as plain ones.
        function plain(text) {
            return text.replace(/\u00a0/g, " ")
        }

        // Lays out a text as the place line does, for where each character lands.
        Component {
            id: layoutComponent
            TextEdit {
                readOnly: true
                wrapMode: Text.Wrap
            }
        }

        // A note that just appeared may still sit where the layout had it before; clicks go
        // where it is drawn.
        function settled(note) {
            tryVerify(() => !isPolishScheduled(note.parent), 2000, "the notes' layout never settled")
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
            // What follows starts just below the note's line, with no blank band between.
            const next = find("hourStrip", panel)
            settled(note)
            const gap = () => next.mapToItem(panel, 0, 0).y - note.contentItem.mapToItem(panel, 0, note.contentItem.contentHeight).y
            tryVerify(() => gap() >= 0 && gap() <= 12, 2000, "gap " + gap())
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
            settled(note)
            mouseClick(note)
            compare(moment(), "2000-01-01 22:39:59")
            compare(d.isSolar, true)
        }

        function test_lateZiNoteOpensTheViewAndLeadsBack() {
            const d = AppContainer.baziCreate
            d.setDate("2024-01-16 23:30:00")
            const note = find("lateZiNote", panel)
            tryCompare(note, "visible", true)
            compare(find("boundaryNote", panel).visible, false) // 23:00 is half an hour away
            compare(note.contentItem.text, "夜子时：另一派日柱不换，仍为己卯日，点此按夜子时排盘")
            compare(stems(), "癸乙庚丙")
            const gods = find("stemGodRow", panel)
            const yearGod = find("cell0", gods).text

            settled(note)
            mouseClick(note)
            compare(d.lateZiView, true)
            compare(stems(), "癸乙己丙")
            verify(find("cell0", gods).text !== yearGod) // ten gods follow the other day stem
            compare(note.contentItem.text, "按夜子时（日柱不换）排盘，未保存；点此回到 23:00 换日的命盘")
            // A view, not an edit: the draft's moment is the one entered.
            compare(moment(), "2024-01-16 23:30:00")
            // The copied text and the printed page are the chart on screen.
            verify(ChartText.text(d).indexOf("按夜子时（日柱不换）排盘") >= 0)
            const viewPage = ChartExporter.pagePreview(d.draft).toString().replace("file://", "")

            note.forceActiveFocus()
            keyClick(Qt.Key_Return)
            compare(d.lateZiView, false)
            compare(stems(), "癸乙庚丙")
            verify(ChartText.text(d).indexOf("按夜子时（日柱不换）排盘") < 0)
            const rulePage = ChartExporter.pagePreview(d.draft).toString().replace("file://", "")
            verify(files.hash(rulePage) !== files.hash(viewPage))

            // The view ends with any change of the draft.
            settled(note)
            mouseClick(note)
            compare(d.lateZiView, true)
            d.setDate("2024-01-16 23:40:00")
            compare(d.lateZiView, false)
            compare(stems(), "癸乙庚丙")
        }

        // The view is the chart screen's: once the screen goes, the record leaves the app in
        // the app's own reading again (a PDF of the list's selection, say), and a chart screen
        // opened on it later starts there too.
        function test_lateZiViewEndsWithTheScreen() {
            const d = AppContainer.baziCreate
            d.setDate("2024-01-16 23:30:00")
            const rulePage = ChartExporter.pagePreview(d.draft).toString().replace("file://", "")
            const note = find("lateZiNote", panel)
            tryCompare(note, "visible", true)
            settled(note)
            mouseClick(note)
            compare(d.lateZiView, true)
            const viewPage = ChartExporter.pagePreview(d.draft).toString().replace("file://", "")
            verify(files.hash(viewPage) !== files.hash(rulePage))

            panel.destroy()
            tryVerify(() => !d.lateZiView)
            compare(d.date.text, "2024-01-16 23:30:00") // the draft itself stays
            const afterPage = ChartExporter.pagePreview(d.draft).toString().replace("file://", "")
            compare(files.hash(afterPage), files.hash(rulePage))
            panel = createTemporaryObject(panelComponent, host)
            compare(stems(), "癸乙庚丙")
        }

        function test_lateZiOnlyInThe2300Hour_data() {
            return [
                { tag: "23:00:00", date: "2024-01-16 23:00:00", shown: true, dayNote: true },
                { tag: "23:59:59", date: "2024-01-16 23:59:59", shown: true, dayNote: false },
                { tag: "22:59:59", date: "2024-01-16 22:59:59", shown: false, dayNote: true },
                { tag: "00:00:00", date: "2024-01-17 00:00:00", shown: false, dayNote: false },
            ]
        }

        function test_lateZiOnlyInThe2300Hour(data) {
            AppContainer.baziCreate.setDate(data.date)
            tryCompare(find("lateZiNote", panel), "visible", data.shown)
            compare(find("boundaryNote", panel).visible, data.dayNote)
        }

        function test_lateZiFollowsTheCorrectedMoment() {
            const d = AppContainer.baziCreate
            // 22:55 at 125°E is 23:15 true solar time.
            d.setDate("2000-01-01 22:55:00")
            d.setIsSolar(true)
            d.setLongitude(125)
            tryCompare(find("lateZiNote", panel), "visible", true)
            // 23:10 at 116°E is 22:54.
            d.setDate("2000-01-01 23:10:00")
            d.setLongitude(116)
            tryCompare(find("lateZiNote", panel), "visible", false)
        }

        function test_equationOfTimeSetting() {
            const d = AppContainer.baziCreate
            d.setDate("2008-12-25 20:00:00")
            d.setIsSolar(true)
            d.setRegion("乌鲁木齐市", 87.63)
            const place = find("placeLine", panel)
            tryVerify(() => plain(place.text).indexOf("经度 87.63°，校正 −129 分钟") >= 0, 2000, place.text)
            verify(place.text.startsWith("出生地址："), place.text)
            verify(find("birthLine", panel).text.endsWith("真太阳时 2008-12-25 17:51"), find("birthLine", panel).text)
            const offPreview = ChartExporter.pagePreview(d.draft).toString().replace("file://", "")
            verify(offPreview !== "")

            setEquationOfTime(true)
            tryVerify(() => place.text.indexOf("均时差") >= 0, 2000, place.text)
            verify(plain(place.text).indexOf("经度 87.63°，校正 −129 分 29 秒，均时差 −16 秒，共 −129 分 45 秒") >= 0, place.text)
            verify(find("birthLine", panel).text.endsWith("真太阳时 2008-12-25 17:50"), find("birthLine", panel).text)
            // The copied text and the printed page follow the setting too.
            verify(ChartText.text(d).indexOf("均时差 −16 秒") >= 0)
            const onPreview = ChartExporter.pagePreview(d.draft).toString().replace("file://", "")
            const onAgain = ChartExporter.pagePreview(d.draft).toString().replace("file://", "")
            compare(files.hash(onAgain), files.hash(onPreview)) // the same chart draws the same page
            verify(files.hash(onPreview) !== files.hash(offPreview))

            setEquationOfTime(false)
            tryVerify(() => place.text.indexOf("均时差") < 0, 2000, place.text)
            verify(ChartText.text(d).indexOf("均时差") < 0)
        }
   
        // However narrow the window, a span ("−129 分 29 秒", "+16 分 25 秒") and the
        // number of the longitude stay on one line: the line wraps between them.
        function test_placeLineKeepsSpansWhole() {
            const d = AppContainer.baziCreate
            d.setDate("2008-11-03 12:00:00")
            d.setIsSolar(true)
            d.setRegion("乌鲁木齐市", 87.63)
            setEquationOfTime(true)
            const place = find("placeLine", panel)
            tryVerify(() => place.text.indexOf("均时差") >= 0, 2000, place.text)
            const layout = createTemporaryObject(layoutComponent, host, { text: place.text, font: place.font })
            const pieces = []
            const pattern = /[+\u2212]?\d+(\.\d+)?\s(分钟|分\s\d+\s秒|分|秒)|经度\s\d+\.\d+°/g
            for (let m; (m = pattern.exec(layout.text)) !== null; )
                pieces.push({ from: m.index, to: m.index + m[0].length - 1, text: m[0] })
            verify(pieces.length >= 4, layout.text)
            let wrapped = 0
            // From the width of the longest unbroken run ("校正 −129 分 29 秒，") up.
            for (let width = 240; width <= 520; width += 4) {
                layout.width = width
                if (layout.lineCount > 1)
                    ++wrapped
                for (const piece of pieces)
                    compare(layout.positionToRectangle(piece.from).y, layout.positionToRectangle(piece.to).y,
                            "「" + plain(piece.text) + "」 parted at " + width + " px")
            }
            verify(wrapped > 40, "the line wraps at the narrow widths")
        }
    }
}
