import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// One row of a card's list (the Mine tab, the settings, the account screen): an optional
// icon, a title with an optional second line (and a third, `note`), and a trailing mark — the chevron of a row that
// leads somewhere, the check mark of a chosen setting, or none. A row that is not
// `interactive` only shows. Enter activates it like a click.
ItemDelegate {
    id: row

    property string title
    property string subtitle
    // A further line under the subtitle; in the warning colour when `noteWarns`.
    property string note
    property bool noteWarns: false
    // A short line in the warning colour under the note, and the text of a button beside
    // it that shows more (its own Tab stop; Enter or Space presses it): "" for none.
    property string alert
    property string alertAction
    signal alertActivated()
    property string iconName
    readonly property bool dark: Material.theme === Material.Dark
    property color iconColor: Theme.accent(dark)
    // "chevron_right", "check" or "".
    property string trailing: "chevron_right"
    property bool danger: false
    property bool interactive: true

    Layout.fillWidth: true
    focusPolicy: interactive ? Qt.StrongFocus : Qt.NoFocus
    hoverEnabled: interactive
    down: interactive && pressed
    Accessible.name: [title, subtitle, note, alert].filter(text => text.length > 0).join("，")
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
            Label {
                objectName: "entryNote"
                text: row.note
                visible: text.length > 0
                color: row.noteWarns ? Theme.red(row.dark) : Theme.hint(row.dark)
                font.pixelSize: Qt.application.font.pixelSize - 2
                // A failure's words can be long: two lines, then an ellipsis.
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            RowLayout {
                visible: row.alert.length > 0
                spacing: 8
                Layout.fillWidth: true

                Label {
                    objectName: "entryAlert"
                    text: row.alert
                    color: Theme.red(row.dark)
                    font.pixelSize: Qt.application.font.pixelSize - 2
                    elide: Text.ElideRight
                    Layout.fillWidth: true
                }
                DialogButton {
                    objectName: "entryAlertButton"
                    text: row.alertAction
                    visible: text.length > 0
                    Accessible.name: row.alert + "，" + text
                    topInset: 0
                    bottomInset: 0
                    onClicked: row.alertActivated()
                }
            }
        }
        MaterialIcon {
            objectName: "entryTrailing"
            name: row.trailing
            visible: row.trailing.length > 0
            color: row.trailing === "check" ? Theme.accent(row.dark) : Theme.hint(row.dark)
        }
    }
}
