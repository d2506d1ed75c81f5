import QtQuick
import QtQuick.Controls

// The tooltip of a button: below it, so it never hides what lies above (the app bar's
// buttons have nothing above them); `besideLeft` puts it left of the button instead (the
// floating add button, with the window's edge below it and cards above it).
ToolTip {
    id: hint

    readonly property Item target: parent
    property bool besideLeft: false

    visible: target !== null && target.hovered === true
    delay: 600
    x: !target ? 0 : besideLeft ? -width - 8 : (target.width - width) / 2
    y: !target ? 0 : besideLeft ? (target.height - height) / 2 : target.height + 4
}
