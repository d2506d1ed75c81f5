import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// One row of a Mine tab card: an icon, a title with an optional subtitle, and a chevron
// (or, in the settings, a check mark). Enter and Space activate it like a click.
ItemDelegate {
    id: row

    property string glyph: ""
    property string title: ""
    property string subtitle: ""
    // "chevron_right" for rows that open something, "check" or "" in the settings.
    property string trailing: "chevron_right"
    readonly property bool dark: Material.theme === Material.Dark

    Layout.fillWidth: true
    focusPolicy: Qt.StrongFocus
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Accessible.name: subtitle ? title + "，" + subtitle : title

    contentItem: RowLayout {
        spacing: 16
        Label {
            visible: row.glyph !== ""
            text: Icons.glyph(row.glyph)
            font.family: Icons.family
            font.pixelSize: 24
            color: Theme.accent(row.dark)
        }
        ColumnLayout {
            spacing: 2
            Layout.fillWidth: true
            Label {
                objectName: "rowTitle"
                text: row.title
                font.pixelSize: 16
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Label {
                objectName: "rowSubtitle"
                visible: row.subtitle !== ""
                text: row.subtitle
                color: Theme.hint(row.dark)
                font.pixelSize: 13
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
        }
        Label {
            objectName: "rowTrailing"
            text: Icons.glyph(row.trailing)
            visible: row.trailing !== ""
            font.family: Icons.family
            font.pixelSize: 22
            color: row.trailing === "check" ? Theme.accent(row.dark) : Theme.hint(row.dark)
        }
    }
}
