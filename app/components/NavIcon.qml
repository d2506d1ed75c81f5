import QtQuick
import QtQuick.Controls.Material
import App

// The four destination icons, outline or `filled`, from a pre-rendered strip per theme
// (tools/screenshot/scenes/nav-icons.qml draws them); vector shapes at start-up cost more
// than the whole rest of the rail.
Image {
    id: icon

    property string kind: "token"
    property bool filled: false
    readonly property int column: ["token", "dashboard", "target", "person"].indexOf(kind) * 2 + (filled ? 1 : 0)

    width: 24
    height: 24
    source: Material.theme === Material.Dark ? "qrc:/qt/qml/App/assets/images/nav-icons-dark.png"
                                             : "qrc:/qt/qml/App/assets/images/nav-icons-light.png"
    sourceClipRect: Qt.rect(Math.max(0, column) * 48, 0, 48, 48)
    smooth: true
    mipmap: true
    // Decoded off the start-up path; the strip is tiny, the first frame is not.
    asynchronous: true
}
