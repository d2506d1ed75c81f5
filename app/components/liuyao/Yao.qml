import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// One drawn line: three blocks 3 : 2 : 3, the middle one open for a yin line, then a
// 20-wide slot with the moving mark. A tap reports the next kind in the cycle through
// picked(); the owner decides what the line shows. A tappable line is reached by Tab (the
// window's focus ring shows it) and Enter or Space act as a tap. A line not cast yet is
// drawn as an outline with "未定" in it, so it never passes for a yin line.
Item {
    id: yao

    property string yaoType: "shaoyin"
    // Not cast yet: the owner reads it as yaoType, the user sees that nothing was cast.
    property bool unset: false
    property bool readOnly: false
    property bool hideMark: false
    property real yaoWidth: 120

    signal picked(string next)

    readonly property bool dark: Material.theme === Material.Dark
    readonly property bool yang: yaoType === "shaoyang" || yaoType === "laoyang"
    readonly property color darkColor: dark ? Qt.rgba(1, 1, 1, 0.7) : Qt.rgba(0, 0, 0, 0.87)
    readonly property color lightColor: dark ? "transparent" : Qt.rgba(1, 1, 1, 0.7)
    readonly property bool tappable: !readOnly && !hideMark
    // Mouse taps never take focus, so focus here always came from the keyboard.
    readonly property bool visualFocus: activeFocus

    activeFocusOnTab: tappable
    Keys.onShortcutOverride: event => event.accepted = yao.tappable && Keyboard.activates(event)
    Keys.onPressed: event => {
        if (!yao.tappable || !Keyboard.activates(event))
            return
        event.accepted = true
        yao.picked(LiuyaoCharts.nextLine(yao.yaoType))
    }

    implicitWidth: yaoWidth + (hideMark ? 0 : 20)
    implicitHeight: yaoWidth / 6 + 10

    Row {
        y: 5
        visible: !yao.unset
        Rectangle { width: yao.yaoWidth * 3 / 8; height: yao.yaoWidth / 6; color: yao.darkColor }
        Rectangle {
            objectName: "middleBlock"
            width: yao.yaoWidth * 2 / 8
            height: yao.yaoWidth / 6
            color: yao.yang ? yao.darkColor : yao.lightColor
        }
        Rectangle { width: yao.yaoWidth * 3 / 8; height: yao.yaoWidth / 6; color: yao.darkColor }
    }

    Rectangle {
        objectName: "unsetMark"
        visible: yao.unset
        y: 5
        width: yao.yaoWidth
        height: yao.yaoWidth / 6
        radius: 2
        color: "transparent"
        border.width: 1
        border.color: Theme.hint(yao.dark)
        Label {
            anchors.centerIn: parent
            text: "未定"
            font.pixelSize: Math.max(10, Math.min(14, parent.height - 4))
            color: Theme.hint(yao.dark)
        }
    }

    Label {
        objectName: "moveMark"
        visible: !yao.hideMark
        x: yao.yaoWidth
        width: 20
        height: yao.implicitHeight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        text: yao.unset ? "" : yao.yaoType === "laoyin" ? "✕" : yao.yaoType === "laoyang" ? "○" : ""
    }

    MouseArea {
        anchors.fill: parent
        enabled: yao.tappable
        cursorShape: yao.tappable ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: yao.picked(LiuyaoCharts.nextLine(yao.yaoType))
    }
}
