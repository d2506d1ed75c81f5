import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// One LiuYao record in the list: the day and the hexagrams, the question, tags, the date.
QuorCard {
    id: item

    property var date
    property var ganZhiDate
    property var zhuaGua
    property var bianGua
    property var question
    property var tags

    // A row of the record list: the row's values come through `model`; a tap opens the
    // record through the list view's cardTapped() (which also selects, with Ctrl or Shift).
    required property var model
    width: ListView.view ? ListView.view.width : 0
    date: model.date
    ganZhiDate: model.ganZhiDate
    zhuaGua: model.zhuaGua
    bianGua: model.bianGua
    question: model.question
    tags: model.tags
    onTap: modifiers => ListView.view.cardTapped(model.index, modifiers)
    selected: model.selected
    focusShown: ListView.isCurrentItem && ListView.view.keyFocus

    readonly property bool hasDate: date !== undefined && date !== null
    readonly property string dayText: LiuyaoCharts.dayText(hasDate ? date : undefined, ganZhiDate)

    tappable: true

    function text(value) {
        return value !== undefined && value !== null ? value : ""
    }

    ColumnLayout {
        width: parent.width
        spacing: 8

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            MaterialIcon { name: "badge"; size: 18; Layout.alignment: Qt.AlignTop }
            Label {
                objectName: "titleText"
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                font.pixelSize: 18
                text: item.dayText + "，" + item.text(item.zhuaGua)
                      + (item.text(item.bianGua) !== "" ? "之" + item.bianGua : "")
            }
        }

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            MaterialIcon { name: "help_outline"; size: 18 }
            Label {
                objectName: "questionText"
                Layout.fillWidth: true
                elide: Text.ElideRight
                font.pixelSize: 16
                text: item.text(item.question)
            }
        }

        CardTagsLine { tags: item.tags }

        RowLayout {
            spacing: 8
            MaterialIcon { name: "calendar_today"; size: 18 }
            Label {
                objectName: "dateText"
                text: item.hasDate ? ChineseCalendar.formatMinute(item.date) : item.dayText
            }
        }
    }
}
