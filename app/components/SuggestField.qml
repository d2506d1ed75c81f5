import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A text field that offers completions below it while it has focus; picking one sets the
// text. `suggest` maps the typed text to the list shown. Down and Up move through an open
// list and Enter picks the marked completion (the first when none is marked); Esc closes the
// list. While the list is open Enter and Esc belong to it, not to the window's shortcuts
// (Esc would otherwise leave the screen).
TextField {
    id: field

    property var suggest: function(text) { return [] }
    property string suffix: ""
    readonly property var suggestions: activeFocus ? suggest(text) : []
    readonly property alias popup: popup

    rightPadding: suffixLabel.implicitWidth + 8
    selectByMouse: true

    function pick(text) {
        field.text = text
        popup.close()
    }

    Keys.onShortcutOverride: event => {
        event.accepted = popup.opened
                && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter || event.key === Qt.Key_Escape)
    }
    Keys.onPressed: event => {
        if (!popup.opened)
            return
        if (event.key === Qt.Key_Down || event.key === Qt.Key_Up) {
            const step = event.key === Qt.Key_Down ? 1 : -1
            list.currentIndex = Math.max(0, Math.min(list.count - 1, list.currentIndex + step))
            event.accepted = true
        } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            field.pick(field.suggestions[Math.max(0, list.currentIndex)])
            event.accepted = true
        } else if (event.key === Qt.Key_Escape) {
            popup.close()
            event.accepted = true
        }
    }

    Label {
        id: suffixLabel
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: field.suffix
        color: field.Material.hintTextColor
    }

    onSuggestionsChanged: {
        if (suggestions.length > 0 && !(suggestions.length === 1 && suggestions[0] === text))
            popup.open()
        else
            popup.close()
    }

    Popup {
        id: popup
        y: field.height
        width: field.width
        height: Math.min(list.contentHeight, 240) + 8
        padding: 4
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        ListView {
            id: list
            objectName: "suggestions"
            anchors.fill: parent
            clip: true
            model: field.suggestions
            // Nothing is marked until Down or Up; a new list starts unmarked again.
            currentIndex: -1
            onModelChanged: currentIndex = -1
            delegate: ItemDelegate {
                required property string modelData
                required property int index
                width: ListView.view.width
                text: modelData
                highlighted: ListView.isCurrentItem
                onClicked: field.pick(modelData)
            }
        }
    }
}
