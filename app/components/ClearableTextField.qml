import QtQuick
import App
import QtQuick.Controls
import QtQuick.Controls.Material

// A one-line search field: search icon in front, a floating label, a hint, and a clear
// button behind the text while the caller's `controller` holds text.
Item {
    id: clearable

    required property TextController controller
    property string labelText
    property string hintText
    readonly property alias field: input
    readonly property bool clearVisible: controller.text.length > 0

    // The full new text after each edit.
    signal changed(string text)
    // Emitted when the clear button is pressed (or Esc in the field), before the text is emptied.
    signal clear()

    function clearText() {
        clearable.clear()
        clearable.controller.text = ""
    }

    implicitWidth: 280
    implicitHeight: layout.implicitHeight

    // Placed by anchors rather than layouts: this field is on the first screen, and the
    // layouts module would load with it.
    Column {
        id: layout
        anchors.left: parent.left
        anchors.right: parent.right
        y: Math.round((parent.height - height) / 2)
        spacing: 0

        Label {
            x: 32
            width: Math.min(implicitWidth, layout.width - 32)
            text: clearable.labelText
            visible: text.length > 0
            font.pixelSize: Qt.application.font.pixelSize - 2
            color: input.activeFocus ? clearable.Material.accentColor : Theme.hint(clearable.Material.theme === Material.Dark)
        }

        // The search icon, the field, and the clear button while there is text; 4 apart,
        // each centred on the row's height at a whole pixel, as a layout would place them.
        Item {
            width: layout.width
            height: Math.max(searchIcon.implicitHeight, input.implicitHeight, clearLoader.visible ? 36 : 0)

            MaterialIcon {
                id: searchIcon
                name: "search"
                opacity: 0.7
                y: Math.round((parent.height - height) / 2)
            }
            TextField {
                id: input
                anchors.left: searchIcon.right
                anchors.leftMargin: 4
                anchors.right: clearLoader.visible ? clearLoader.left : parent.right
                anchors.rightMargin: clearLoader.visible ? 4 : 0
                y: Math.round((parent.height - height) / 2)
                text: clearable.controller.text
                placeholderText: clearable.hintText
                inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                selectByMouse: true
                topPadding: 4
                bottomPadding: 8
                placeholderTextColor: Theme.hint(clearable.Material.theme === Material.Dark)
                // Esc empties the field first; only an empty field lets Esc go back.
                Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape && text.length > 0
                Keys.onEscapePressed: event => {
                    if (text.length > 0)
                        clearable.clearText()
                    else
                        event.accepted = false
                }
                onTextEdited: {
                    clearable.controller.text = text
                    clearable.changed(text)
                }
            }
            // Built while there is text to clear, so an empty field (every list's search at
            // start) carries no button.
            Loader {
                id: clearLoader
                active: clearable.clearVisible
                visible: active
                anchors.right: parent.right
                y: Math.round((parent.height - height) / 2)
                width: 36
                height: 36
                sourceComponent: ToolButton {
                    objectName: "clearButton"
                    text: Icons.glyph("close")
                    font.family: Icons.family
                    font.pixelSize: 20
                    onClicked: clearable.clearText()
                }
            }
        }
    }
}
