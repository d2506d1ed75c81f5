import QtQuick
import QtQuick.Shapes
import QtQuick.Window
import App

// The source of assets/images/nav-icons-light.png and nav-icons-dark.png: the four
// destination icons, outline then filled, each 48×48 on a transparent strip (render with
// --width 384 --height 48 --transparent, with --dark for the dark strip). Cut-outs use
// odd-even filling, so the strip works on any background.
Window {
    width: 384
    height: 48
    color: "transparent"

    readonly property color ink: AppContainer.themeMode === ColorMode.Dark ? "#e6e1e5" : "#1d1b20"
    readonly property var icons: [
        // A hexagon holding a smaller one.
        { outline: "M12 2 L20.66 7 L20.66 17 L12 22 L3.34 17 L3.34 7 Z M12 7.5 L15.9 9.75 L15.9 14.25 L12 16.5 L8.1 14.25 L8.1 9.75 Z",
          filled: "M12 1.5 L21.1 6.75 L21.1 17.25 L12 22.5 L2.9 17.25 L2.9 6.75 Z M12 8 L15.46 10 L15.46 14 L12 16 L8.54 14 L8.54 10 Z" },
        // Four tiles of a board.
        { outline: "M3.5 3.5 H10.5 V12.5 H3.5 Z M13.5 3.5 H20.5 V8.5 H13.5 Z M13.5 11.5 H20.5 V20.5 H13.5 Z M3.5 15.5 H10.5 V20.5 H3.5 Z",
          filled: "M3 3 H11 V13 H3 Z M13 3 H21 V9 H13 Z M13 11 H21 V21 H13 Z M3 15 H11 V21 H3 Z" },
        // Concentric rings around a point.
        { outline: "M12 2.5 A9.5 9.5 0 1 1 11.99 2.5 Z M12 7 A5 5 0 1 1 11.99 7 Z M12 10.5 A1.5 1.5 0 1 1 11.99 10.5 Z",
          filled: "M12 1.5 A10.5 10.5 0 1 1 11.99 1.5 Z M12 5.5 A6.5 6.5 0 1 1 11.99 5.5 Z M12 8.5 A3.5 3.5 0 1 1 11.99 8.5 Z" },
        // Head and shoulders.
        { outline: "M12 4 A4 4 0 1 1 11.99 4 Z M4 20.5 C4 16.5 8 14.5 12 14.5 C16 14.5 20 16.5 20 20.5 Z",
          filled: "M12 3.5 A4.5 4.5 0 1 1 11.99 3.5 Z M3.5 21 C3.5 16.5 7.5 14 12 14 C16.5 14 20.5 16.5 20.5 21 Z" }
    ]

    Row {
        Repeater {
            model: 8
            delegate: Item {
                id: cell
                required property int index
                readonly property bool filled: index % 2 === 1
                readonly property var icon: icons[Math.floor(index / 2)]
                width: 48
                height: 48
                Shape {
                    width: 24
                    height: 24
                    scale: 2
                    transformOrigin: Item.TopLeft
                    antialiasing: true
                    layer.enabled: true
                    layer.samples: 4
                    ShapePath {
                        fillRule: ShapePath.OddEvenFill
                        strokeColor: cell.filled ? "transparent" : ink
                        strokeWidth: 1.8
                        joinStyle: ShapePath.RoundJoin
                        fillColor: cell.filled ? ink : "transparent"
                        PathSvg { path: cell.filled ? cell.icon.filled : cell.icon.outline }
                    }
                }
            }
        }
    }
}
