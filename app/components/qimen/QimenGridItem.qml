import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// One palace of the QiMen chart: spirit and marks, star and heaven stem(s), door and earth
// stem(s). Tapping a heaven stem or the earth stem, or Enter/Space once Tab reached them,
// shows the readings of the palace.
//
// Plain texts placed by arithmetic, not layouts and repeaters: nine palaces built that way
// cost most of the chart's first frame. The placement is the one a column of three rows
// gave: the rows are thirds of the inner box, each text centred in its row, and offsets
// in whole pixels from the margin.
Rectangle {
    id: cell

    required property int palace
    property string earthStem: ""
    property string heavenStem: ""
    property string door: ""
    property string spirit: ""
    property string star: ""
    // "〇", "🐴", "〇🐴" or "" (the hour-void and horse palaces of the real moment).
    property string mark: ""
    property string dutyStar: ""
    property string dutyDoor: ""
    property string dunJu: ""
    // The day and hour stems of the real moment as placed on the plates (甲 → its instrument).
    property string dayStem: ""
    property string hourStem: ""

    readonly property bool centre: palace === 5
    readonly property int textSize: Math.round(Math.max(12, Math.min(22, width / 7)))
    readonly property color redText: Material.theme === Material.Dark ? "#ff8a80" : "#d32f2f"
    readonly property color textColor: Material.foreground
    // The combined star shown as two characters, the duty one in red.
    readonly property bool splitStar: (star === "芮禽" || star === "禽芮")
                                      && (dutyStar === "天芮" || dutyStar === "天禽")
    // The tap and key target over the stems (null in the centre, which has no reading).
    readonly property Item stems: centre ? null : stemsArea

    readonly property real margin: Math.max(4, width / 24)
    readonly property real innerWidth: Math.round(width - 2 * margin)
    readonly property real innerHeight: height - 2 * margin
    readonly property real lineHeight: spiritText.implicitHeight
    readonly property real rightEdge: margin + innerWidth

    function rowY(row) {
        const top = Math.round(row * innerHeight / 3)
        const bottom = Math.round((row + 1) * innerHeight / 3)
        return margin + top + Math.round((bottom - top - lineHeight) / 2)
    }

    implicitWidth: 120
    implicitHeight: width
    color: "transparent"
    border.width: 1
    border.color: Material.theme === Material.Dark ? "#757575" : "#9e9e9e"

    function _showMeaning() {
        if (heavenStem === "")
            return
        Messages.show(AppContainer.qimenCreate.meaningLines(heavenStem, earthStem), 4000, true,
                      { background: "#777777", foreground: "#000000", radius: 10, closable: true, tag: "qimenReading" })
    }

    component CellText: Text {
        font.pixelSize: cell.textSize
        color: cell.textColor
    }
    component StemText: CellText {
        readonly property bool framed: text !== "" && (text === cell.dayStem || text === cell.hourStem)
        objectName: "heavenChar"
        visible: text !== ""
        y: cell.rowY(1)
        width: Math.ceil(implicitWidth)
        leftPadding: 2
        rightPadding: 2
        Rectangle {
            anchors.fill: parent
            visible: parent.framed
            color: "transparent"
            border.width: 1
            border.color: cell.redText
        }
    }

    CellText {
        id: spiritText
        objectName: "spiritText"
        x: cell.margin
        y: cell.centre ? cell.margin : cell.rowY(0)
        text: cell.centre ? "" : cell.spirit
    }
    CellText {
        objectName: "markText"
        x: cell.rightEdge - Math.ceil(implicitWidth)
        y: spiritText.y
        text: cell.centre ? "" : cell.mark
    }

    CellText {
        id: starText
        objectName: "starText"
        visible: !cell.centre
        x: cell.margin
        y: cell.rowY(1)
        text: cell.splitStar ? cell.star.charAt(0) : cell.star
        color: cell.splitStar ? (text === cell.dutyStar.charAt(1) ? cell.redText : cell.textColor)
                              : text !== "" && text === cell.dutyStar ? cell.redText : cell.textColor
    }
    CellText {
        objectName: "starChar"
        visible: cell.splitStar && !cell.centre
        x: cell.margin + Math.ceil(starText.implicitWidth) + 2
        y: cell.rowY(1)
        text: visible ? cell.star.charAt(1) : ""
        color: text === cell.dutyStar.charAt(1) ? cell.redText : cell.textColor
    }
    StemText {
        id: firstStem
        x: (secondStem.visible ? secondStem.x - 2 : cell.rightEdge) - Math.ceil(implicitWidth)
        text: cell.centre ? "" : cell.heavenStem.charAt(0)
    }
    StemText {
        id: secondStem
        x: cell.rightEdge - Math.ceil(implicitWidth)
        text: cell.centre ? "" : cell.heavenStem.charAt(1)
    }

    Label {
        objectName: "dunJuText"
        visible: cell.centre
        x: cell.margin + Math.round((cell.innerWidth - Math.ceil(implicitWidth)) / 2)
        y: cell.margin + cell.lineHeight
        font.pixelSize: cell.textSize
        text: cell.dunJu
    }

    CellText {
        objectName: "doorText"
        x: cell.margin
        y: cell.rowY(2)
        text: cell.door
        color: text !== "" && text === cell.dutyDoor ? cell.redText : cell.textColor
    }
    CellText {
        id: earthText
        objectName: "earthText"
        x: cell.rightEdge - Math.ceil(implicitWidth)
        y: cell.centre ? cell.margin + Math.round(cell.innerHeight) - cell.lineHeight : cell.rowY(2)
        text: cell.earthStem
    }

    // One target over the heaven and the earth stems: a tap, or Enter/Space once Tab reached it.
    MouseArea {
        id: stemsArea
        objectName: "stems"
        readonly property bool visualFocus: activeFocus
        x: Math.min(firstStem.visible ? firstStem.x : cell.rightEdge, earthText.x)
        y: firstStem.y
        width: cell.rightEdge - x
        height: earthText.y + earthText.height - y
        enabled: !cell.centre
        cursorShape: Qt.PointingHandCursor
        activeFocusOnTab: !cell.centre && cell.heavenStem !== ""
        onClicked: cell._showMeaning()
        Keys.onShortcutOverride: event => event.accepted = Keyboard.activates(event)
        Keys.onPressed: event => {
            if (!Keyboard.activates(event))
                return
            event.accepted = true
            cell._showMeaning()
        }
    }
}
