import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// "…即表示您同意《用户协议与隐私政策》" in small type; the link opens the maker's privacy
// policy in the browser.
RowLayout {
    id: privacyLine

    property string lead
    readonly property bool dark: Material.theme === Material.Dark

    spacing: 0

    Label {
        text: privacyLine.lead
        font.pixelSize: Qt.application.font.pixelSize - 2
        color: Theme.hint(privacyLine.dark)
    }

    AbstractButton {
        id: link
        objectName: "privacyLink"
        focusPolicy: Qt.StrongFocus
        hoverEnabled: true
        Accessible.name: "用户协议与隐私政策"
        contentItem: Label {
            text: "《用户协议与隐私政策》"
            font.pixelSize: Qt.application.font.pixelSize - 2
            font.underline: link.hovered || link.visualFocus
            color: Theme.accent(privacyLine.dark)
        }
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: Qt.openUrlExternally(AboutLinks.privacyPolicy)
    }
}
