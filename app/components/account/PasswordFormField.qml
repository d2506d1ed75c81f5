import QtQuick
import QtQuick.Controls
import App

// The password field of the account screens: the text is hidden until the eye button at
// its end shows it. `textVisible` holds that choice (every item already has a `visible`).
FormTextField {
    id: passwordField

    property bool textVisible: false

    labelText: "密码"
    hintText: "长度不少于8位"
    echoMode: textVisible ? TextInput.Normal : TextInput.Password

    ToolButton {
        objectName: "eyeButton"
        // An open eye while the text is hidden, a struck-out eye while it is shown.
        text: Icons.glyph(passwordField.textVisible ? "visibility_off" : "visibility")
        font.family: Icons.family
        font.pixelSize: 20
        // As small as the field's own height, so the field lines up with the others.
        implicitWidth: 36
        implicitHeight: 36
        focusPolicy: Qt.TabFocus
        Accessible.name: passwordField.textVisible ? "隐藏密码" : "显示密码"
        onClicked: passwordField.textVisible = !passwordField.textVisible
        Hint { text: passwordField.textVisible ? "隐藏密码" : "显示密码" }
    }
}
