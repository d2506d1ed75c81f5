import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// One QiMen record in the list: the pillars of its date, the question, tags, and the moment
// it was cast for (the random moment when there is one).
QuorCard {
    id: item

    property var question
    property var tags
    property var date
    property var randomDate

    // A row of the record list: the row's values come through `model`; a tap opens the
    // record through the list view's cardTapped() (which also selects, with Ctrl or Shift).
    required property var model
    width: ListView.view ? ListView.view.width : 0
    question: model.question
    tags: model.tags
    date: model.date
    randomDate: model.randomDate
    onTap: modifiers => ListView.view.cardTapped(model.index, modifiers)
    selected: model.selected
    focusShown: ListView.isCurrentItem && ListView.view.keyFocus

    tappable: true

    function present(value) {
        return value !== undefined && value !== null
    }

    ColumnLayout {
        width: parent.width
        spacing: 8

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            MaterialIcon { name: "badge"; size: 18 }
            Label {
                objectName: "pillarsText"
                text: item.present(item.date) ? ChineseCalendar.siZhu(item.date) : ""
                font.pixelSize: 18
                Layout.fillWidth: true
                elide: Text.ElideRight
            }
        }

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            MaterialIcon { name: "help_outline"; size: 18 }
            Label {
                objectName: "questionText"
                text: item.present(item.question) ? item.question : ""
                font.pixelSize: 16
                Layout.fillWidth: true
                wrapMode: Text.Wrap
            }
        }

        CardTagsLine { tags: item.tags }

        RowLayout {
            spacing: 8
            MaterialIcon { name: "calendar_today"; size: 18 }
            Label {
                objectName: "dateText"
                text: item.present(item.randomDate) ? item.randomDate.minuteText
                      : item.present(item.date) ? item.date.minuteText : ""
            }
        }
    }
}
