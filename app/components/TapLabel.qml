import QtQuick
import QtQuick.Controls
import App

// A text that answers a tap and a double tap. A single tap waits out the double-tap
// interval, so that a double tap does not also run the single tap's action. Tab reaches
// it (the window's focus ring shows it) and Enter or Space then act as a tap, at once.
Label {
    id: tapLabel

    signal tapped()
    signal doubleTapped()

    // Mouse taps never take focus, so focus here always came from the keyboard.
    readonly property bool visualFocus: activeFocus

    activeFocusOnTab: true
    Keys.onShortcutOverride: event => event.accepted = Keyboard.activates(event)
    Keys.onPressed: event => {
        if (!Keyboard.activates(event))
            return
        event.accepted = true
        tapLabel.tapped()
    }

    MouseArea {
        property bool doubleTap: false
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onPressed: doubleTap = false
        onClicked: if (!doubleTap) singleTap.restart()
        onDoubleClicked: {
            singleTap.stop()
            doubleTap = true
            tapLabel.doubleTapped()
        }
    }
    Timer {
        id: singleTap
        objectName: "singleTap" // a test waits until it is no longer pending
        interval: Qt.styleHints.mouseDoubleClickInterval
        onTriggered: tapLabel.tapped()
    }
}
