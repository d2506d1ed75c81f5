import QtQuick
import QtQuick.Controls

// The tooltip a Hint builds the first time its button is hovered (see Hint.qml).
ToolTip {
    id: tip

    required property Item hint

    parent: hint.target
    text: hint.text
    visible: hint.wanted
    delay: 600
    x: hint.besideLeft ? -width - 8 : hint.besideRight ? hint.target.width : (hint.target.width - width) / 2
    y: hint.besideLeft || hint.besideRight ? (hint.target.height - height) / 2 : hint.target.height + 4
}
