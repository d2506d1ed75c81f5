import QtQuick
import App
import QtQuick.Shapes

// The four destination icons, drawn as vector paths on a 24×24 grid so that they follow
// the theme's colours; `filled` gives the selected variant.
Item {
    id: icon

    property string kind: "token"
    property bool filled: false
    property color color: "black"

    implicitWidth: 24
    implicitHeight: 24

    readonly property var paths: ({
        // A hexagon holding a smaller one.
        "token": ["M12 2 L20.66 7 L20.66 17 L12 22 L3.34 17 L3.34 7 Z",
                  "M12 7.5 L15.9 9.75 L15.9 14.25 L12 16.5 L8.1 14.25 L8.1 9.75 Z"],
        // Four tiles of a board.
        "dashboard": ["M3.5 3.5 H10.5 V12.5 H3.5 Z", "M13.5 3.5 H20.5 V8.5 H13.5 Z",
                      "M13.5 11.5 H20.5 V20.5 H13.5 Z", "M3.5 15.5 H10.5 V20.5 H3.5 Z"],
        // Concentric rings around a point.
        "target": ["M12 2.5 A9.5 9.5 0 1 1 11.99 2.5 Z", "M12 7 A5 5 0 1 1 11.99 7 Z",
                   "M12 10.5 A1.5 1.5 0 1 1 11.99 10.5 Z"],
        // Head and shoulders.
        "person": ["M12 4 A4 4 0 1 1 11.99 4 Z",
                   "M4 20.5 C4 16.5 8 14.5 12 14.5 C16 14.5 20 16.5 20 20.5 Z"]
    })

    // Colour of the cut-outs that keep a filled icon readable.
    property color holeColor: "white"

    function piece(i) {
        const list = paths[kind] || []
        return i < list.length ? list[i] : ""
    }
    function fillOf(i) {
        if (!filled)
            return "transparent"
        if (kind === "token" && i === 1)
            return holeColor
        if (kind === "target" && i === 1)
            return "transparent"
        return color
    }
    function strokeOf(i) {
        if (piece(i) === "")
            return "transparent"
        if (filled && ((kind === "token" && i === 1) || (kind === "target" && i === 1)))
            return holeColor
        return color
    }

    Shape {
        anchors.centerIn: parent
        width: 24
        height: 24
        scale: Math.min(icon.width, icon.height) / 24
        antialiasing: true
        layer.enabled: true
        layer.samples: 4

        ShapePath {
            strokeColor: icon.strokeOf(0); fillColor: icon.fillOf(0); strokeWidth: 1.8
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: icon.piece(0) }
        }
        ShapePath {
            strokeColor: icon.strokeOf(1); fillColor: icon.fillOf(1); strokeWidth: 1.8
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: icon.piece(1) }
        }
        ShapePath {
            strokeColor: icon.strokeOf(2); fillColor: icon.fillOf(2); strokeWidth: 1.8
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: icon.piece(2) }
        }
        ShapePath {
            strokeColor: icon.strokeOf(3); fillColor: icon.fillOf(3); strokeWidth: 1.8
            joinStyle: ShapePath.RoundJoin
            PathSvg { path: icon.piece(3) }
        }
    }
}
