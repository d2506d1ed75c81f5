import QtQuick

// The tooltip of a button: below it, so it never hides what lies above (the app bar's
// buttons have nothing above them); `besideLeft` puts it left of the button instead (the
// floating add button, with the window's edge below it and cards above it), `besideRight`
// right of it (the compact navigation rail, beside the entry it names).
//
// The tooltip itself (a popup with its own text, frame and transitions) is built the first
// time the pointer rests on the button: screens carry many of these, the first screen
// among them, and most are never shown.
Item {
    id: hint

    readonly property Item target: parent
    property string text
    property bool besideLeft: false
    property bool besideRight: false
    // False keeps the tooltip away (the extended rail already shows its labels).
    property bool shown: true
    readonly property bool wanted: shown && target !== null && target.hovered === true
    // The tooltip once built (for tests); null before the first hover.
    readonly property alias tip: tipLoader.item

    // A file of its own, so that not even the tooltip's type loads before the first hover.
    onWantedChanged: if (wanted && !tipLoader.item) tipLoader.setSource(Qt.resolvedUrl("HintTip.qml"), { hint: hint })

    Loader {
        id: tipLoader
    }
}
