import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// One BaZi record in the list: name and pillars, tags, birth date.
QuorCard {
    id: item

    property var name
    property var siZhu
    property var tags
    property var date
    property bool isLunar
    property bool hourUnknown // the stored 00:00 is no clock time: the date alone

    // A row of the record list: the row's values come through `model`; a tap opens the
    // record through the list view's cardTapped() (which also selects, with Ctrl or Shift).
    required property var model
    width: ListView.view ? ListView.view.width : 0
    name: model.name
    siZhu: model.siZhu
    tags: model.tags
    date: model.date
    isLunar: model.isLunar === true
    hourUnknown: model.hourUnknown === true
    onTap: modifiers => ListView.view.cardTapped(model.index, modifiers)
    selected: model.selected
    focusShown: ListView.isCurrentItem && ListView.view.keyFocus

    tappable: true

    function birthText() {
        if (date === undefined || date === null)
            return ""
        if (hourUnknown)
            return isLunar ? ChineseCalendar.lunarText(date, "\n").split("\n")[0] : date.text.slice(0, 10)
        return isLunar ? ChineseCalendar.lunarText(date, "  ") : ChineseCalendar.formatMinute(date)
    }

    ColumnLayout {
        width: parent.width
        spacing: 8

        RowLayout {
            spacing: 8
            Layout.fillWidth: true
            MaterialIcon { name: "badge"; size: 18 }
            Label {
                objectName: "nameText"
                text: item.name !== undefined && item.name !== null ? item.name : ""
                font.pixelSize: 18
                elide: Text.ElideRight
                Layout.fillWidth: true
            }
            Label {
                objectName: "siZhuText"
                text: item.siZhu !== undefined && item.siZhu !== null ? item.siZhu : ""
                font.pixelSize: 18
            }
        }

        CardTagsLine { tags: item.tags }

        RowLayout {
            spacing: 8
            MaterialIcon { name: "calendar_today"; size: 18 }
            Label { objectName: "dateText"; text: item.birthText() }
        }
    }
}
