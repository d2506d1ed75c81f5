import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// A labelled one-line field of a form, bound to the caller's text store: the label above,
// the hint inside, the validation message below. `validator` maps the text to a message
// ("" when valid); `filter`, when given, maps each edited text to the text the field keeps.
// Items declared inside go at the field's end (the password field's eye button).
ColumnLayout {
    id: formField

    required property TextController controller
    property string labelText
    property string hintText
    property var validator: null
    property var filter: null
    property string errorText: ""
    property alias echoMode: input.echoMode
    property alias inputMethodHints: input.inputMethodHints
    readonly property alias field: input
    default property alias trailing: trailingRow.data
    readonly property bool dark: Material.theme === Material.Dark

    // Enter in the field.
    signal accepted()

    // Shows the validator's message; true when the text is valid.
    function validate() {
        errorText = validator ? validator(controller.text) : ""
        return errorText === ""
    }
    function focusField() { input.forceActiveFocus() }

    spacing: 2

    Label {
        objectName: "fieldLabel"
        text: formField.labelText
        visible: text.length > 0
        font.pixelSize: Qt.application.font.pixelSize - 2
        color: input.activeFocus ? Theme.accent(formField.dark) : Theme.hint(formField.dark)
    }

    RowLayout {
        spacing: 4
        Layout.fillWidth: true

        TextField {
            id: input
            Layout.fillWidth: true
            placeholderText: formField.hintText
            placeholderTextColor: Theme.hint(formField.dark)
            inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
            selectByMouse: true
            topPadding: 4
            bottomPadding: 8
            Component.onCompleted: text = formField.controller.text
            onTextEdited: {
                const kept = formField.filter ? formField.filter(text) : text
                if (kept !== text)
                    text = kept
                formField.controller.text = kept
                formField.errorText = ""
            }
            onAccepted: formField.accepted()
        }

        Row {
            id: trailingRow
            Layout.alignment: Qt.AlignVCenter
        }
    }

    // The store may be changed by the screen (a dialog empties its field when it opens).
    Connections {
        target: formField.controller
        function onTextChanged() {
            if (input.text !== formField.controller.text)
                input.text = formField.controller.text
        }
    }

    ErrorText {
        objectName: "fieldError"
        text: formField.errorText
        wrapMode: Text.Wrap
        Layout.fillWidth: true
    }
}
