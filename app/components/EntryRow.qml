import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// One row of a card's list: an optional icon, a title with an optional second line, and an
// arrow at the end when the row leads somewhere. A row that is not `interactive` only shows.
ItemDelegate {
    id: row

    property string title
    property string subtitle
    property string iconName
    property color iconColor: Material.foreground
    property bool arrow: true
    property bool danger: false
    property bool interactive: true
    readonly property bool dark: Material.theme === Material.Dark

    focusPolicy: interactive ? Qt.StrongFocus : Qt.NoFocus
    hoverEnabled: interactive
    down: interactive && pressed
    Accessible.name: subtitle.length > 0 ? title + "，" + subtitle : title
    Keys.onReturnPressed: if (interactive) clicked()
    Keys.onEnterPressed: if (interactive) clicked()

    contentItem: RowLayout {
        spacing: 16

        MaterialIcon {
            objectName: "entryIcon"
            name: row.iconName
            visible: row.iconName.length > 0
            size: 24
            color: row.iconColor
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true

            Label {
                objectName: "entryTitle"
                text: row.title
                color: row.danger ? Theme.red(row.dark) : row.Material.foreground
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Label {
                objectName: "entrySubtitle"
                text: row.subtitle
                visible: text.length > 0
                color: Theme.hint(row.dark)
                font.pixelSize: Qt.application.font.pixelSize - 2
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
        MaterialIcon {
            objectName: "entryArrow"
            name: "chevron_right"
            visible: row.arrow
            color: Theme.hint(row.dark)
        }
    }
}
