import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// A pushed screen with a back arrow and a title over one scrolling column, centred and no
// wider than a form needs. The column follows the keyboard focus, so Tab never leaves the
// focused control out of sight.
Page {
    id: formPage

    property string titleText
    default property alias content: column.data
    readonly property alias flickable: flick

    // Closes this screen and whatever was opened on top of it.
    function leave() {
        const stack = formPage.StackView.view
        if (stack && formPage.StackView.index > 0)
            stack.pop(stack.get(formPage.StackView.index - 1))
    }

    function holds(item) {
        for (let up = item; up; up = up.parent)
            if (up === formPage)
                return true
        return false
    }

    function reveal(item) {
        if (item && holds(item))
            Keyboard.reveal(flick, item)
    }

    Connections {
        target: formPage.Window.window
        function onActiveFocusItemChanged() { formPage.reveal(formPage.Window.activeFocusItem) }
    }

    header: ToolBar {
        Material.background: formPage.Material.backgroundColor
        Material.elevation: 0
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "pageBack"
                text: Icons.glyph("arrow_upward")
                font.family: Icons.family
                font.pixelSize: 22
                rotation: -90
                onClicked: Router.back()
                Hint { text: "返回" }
            }
            Label {
                objectName: "pageTitle"
                text: formPage.titleText
                font.pixelSize: 20
                font.weight: Font.Medium
                Layout.fillWidth: true
            }
        }
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 48
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: column
            y: 24
            width: Math.min(flick.width - 32, 560)
            x: (flick.width - width) / 2
            spacing: 16
        }
    }
}
