import QtQuick
import QtQuick.Controls

// A text that answers a tap and a double tap. A single tap waits out the double-tap
// interval, so that a double tap does not also run the single tap's action.
Label {
    id: tapLabel

    signal tapped()
    signal doubleTapped()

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
        interval: Qt.styleHints.mouseDoubleClickInterval
        onTriggered: tapLabel.tapped()
    }
}
