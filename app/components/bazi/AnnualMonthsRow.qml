import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The month pillars (流月) of one annual year: twelve cells, 寅 to 丑, each the pair with its
// stem ten god and the jie term that opens the month with its date. Twelve in a row where
// they fit with room, else rows of six (fewer on a very narrow card); the month holding the
// current moment in red. Stacked by anchors, so that its height is known at once.
Item {
    id: row

    property int year: 0
    property var months: []
    property color redText: "red"
    readonly property bool dark: Material.theme === Material.Dark

    implicitHeight: heading.height + 2 + (grid.visible ? grid.height : empty.implicitHeight)

    function withGod(god, pair) {
        return god ? "(" + god + ")" + pair : pair
    }

    Label {
        id: heading
        objectName: "annualMonthsHeading"
        width: row.width
        text: row.year + "年 流月"
        color: Theme.hint(row.dark)
        font.pixelSize: Qt.application.font.pixelSize - 1
        elide: Text.ElideRight
    }

    Label {
        id: empty
        objectName: "annualMonthsEmpty"
        visible: row.months.length === 0
        width: row.width
        anchors.top: heading.bottom
        anchors.topMargin: 2
        wrapMode: Text.Wrap
        text: row.year + "年的流月超出历法范围（0001–2199年），无法排出"
        color: Theme.hint(row.dark)
    }

    // The widest cell text, in the cells' own font, decides how many cells share a row.
    Label {
        id: widest
        visible: false
        text: "(七杀)丙寅"
    }

    // Cells placed by hand: a positioner would settle its height only after the layout had
    // taken the old one.
    Item {
        id: grid
        objectName: "annualMonthsGrid"
        visible: row.months.length > 0
        width: row.width
        anchors.top: heading.bottom
        anchors.topMargin: 2
        readonly property real cellMin: widest.implicitWidth + 6
        // Settled after the layout's pass: a height changed while the layout places its items
        // (it sets this width) would not be seen by it.
        property int columns: 6
        // Twelve in a row only with room to spare, so that neighbours do not read as one.
        function fit() {
            columns = 12 * (cellMin + 10) <= width ? 12 : [6, 4, 3].find(n => n * cellMin <= width) || 3
        }
        onWidthChanged: Qt.callLater(fit)
        onCellMinChanged: Qt.callLater(fit)
        readonly property real cellWidth: width / columns
        readonly property real cellHeight: 46
        implicitHeight: Math.ceil(row.months.length / columns) * cellHeight
        height: implicitHeight

        Repeater {
            objectName: "annualMonthCells"
            model: row.months
            delegate: Column {
                required property var modelData
                required property int index
                objectName: "month" + index
                readonly property bool current: modelData.current === true
                readonly property color tint: current ? row.redText : row.Material.foreground
                x: index % grid.columns * grid.cellWidth
                y: Math.floor(index / grid.columns) * grid.cellHeight + 2
                width: grid.cellWidth
                spacing: 2
                Label {
                    objectName: "pairText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    text: row.withGod(modelData.god, modelData.pair)
                    color: parent.tint
                }
                Label {
                    objectName: "termText"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    text: modelData.term + " " + modelData.date
                    color: parent.current ? row.redText : Theme.hint(row.dark)
                    font.pixelSize: Qt.application.font.pixelSize - 1
                }
            }
        }
    }
}
