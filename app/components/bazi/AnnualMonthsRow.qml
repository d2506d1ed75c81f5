import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The month pillars (流月) of one annual year: twelve cells, 寅 to 丑, each the pair with its
// stem ten god and the jie term that opens the month with its date. Twelve in a row where
// they fit, else rows of six (or fewer on a very narrow card); the month holding the
// current moment in red.
ColumnLayout {
    id: row

    property int year: 0
    property var months: []
    property color redText: "red"
    readonly property bool dark: Material.theme === Material.Dark

    spacing: 2

    function withGod(god, pair) {
        return god ? "(" + god + ")" + pair : pair
    }

    Label {
        objectName: "annualMonthsHeading"
        Layout.fillWidth: true
        text: row.year + "年 流月"
        color: Theme.hint(row.dark)
        font.pixelSize: Qt.application.font.pixelSize - 1
        elide: Text.ElideRight
    }

    Label {
        objectName: "annualMonthsEmpty"
        visible: row.months.length === 0
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        text: row.year + "年的流月超出历法范围（0001–2199年），无法排出"
        color: Theme.hint(row.dark)
    }

    // The widest cell text decides how many cells share a row.
    TextMetrics {
        id: widest
        font: Qt.application.font
        text: "(七杀)丙寅"
    }

    Grid {
        id: grid
        objectName: "annualMonthsGrid"
        visible: row.months.length > 0
        Layout.fillWidth: true
        // The cells follow the width given; they do not ask for one.
        Layout.preferredWidth: 1
        readonly property real cellMin: widest.advanceWidth + 10
        columns: [12, 6, 4, 3].find(n => n * cellMin <= width) || 3
        readonly property real cellWidth: width / columns
        rowSpacing: 4

        Repeater {
            objectName: "annualMonthCells"
            model: row.months
            delegate: Column {
                required property var modelData
                required property int index
                objectName: "month" + index
                readonly property bool current: modelData.current === true
                readonly property color tint: current ? row.redText : row.Material.foreground
                width: grid.cellWidth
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
