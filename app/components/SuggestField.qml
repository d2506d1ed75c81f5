import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A text field that offers completions below it while it has focus; picking one sets the
// text. `suggest` maps the typed text to the list shown.
TextField {
    id: field

    property var suggest: function(text) { return [] }
    property string suffix: ""
    readonly property var suggestions: activeFocus ? suggest(text) : []
    readonly property alias popup: popup

    rightPadding: suffixLabel.implicitWidth + 8
    selectByMouse: true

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
            delegate: ItemDelegate {
                required property string modelData
                width: ListView.view.width
                text: modelData
                onClicked: {
                    field.text = modelData
                    popup.close()
                }
            }
        }
    }
}
