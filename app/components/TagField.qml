import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The tag entry shared by the chart screens: existing tags as chips before the cursor, a
// space or comma (ASCII) after a word makes it a tag, Enter takes the whole text.
Item {
    id: tagField

    // The tags being edited, in order of entry; duplicates allowed.
    property var tags: []
    // What a save stores: the chips, then whatever is still typed, split as typing would
    // split it. A user who types "甲, 乙" and saves means both; a piece that is blank or
    // already a tag adds nothing.
    readonly property var enteredTags: {
        const all = tags.slice()
        for (const piece of piecesOf(input.text))
            if (all.indexOf(piece) < 0)
                all.push(piece)
        return all
    }
    readonly property alias input: input

    implicitHeight: Math.max(48, flow.height + 12)
    implicitWidth: 300

    function handleText(text) {
        // A separator qualifies when it occurs but not at the very beginning: a text that
        // starts with a space therefore never splits at spaces. Everything up to the last
        // qualifying separator becomes tags (a pasted "甲, 乙, 丙" as well as one typed
        // word); what follows it is still being typed and stays in the field.
        let cut = -1
        for (const separator of [" ", ","])
            if (text.indexOf(separator) > 0)
                cut = Math.max(cut, text.lastIndexOf(separator))
        if (cut < 0)
            return
        const pieces = piecesOf(text.slice(0, cut))
        input.text = text.slice(cut + 1)
        if (pieces.length === 0)
            return
        tags = tags.concat(pieces)
        chips.positionViewAtEnd()
    }

    // The tags in a text by the rule above, applied to every piece again: "a, b" splits at
    // the space into "a," and "b", and "a," at its comma; " b c" (a leading space) stays
    // one tag "b c", as Enter would make it.
    function piecesOf(text) {
        for (const separator of [" ", ","])
            if (text.indexOf(separator) > 0)
                return text.split(separator).reduce((all, piece) => all.concat(piecesOf(piece)), [])
        const piece = text.trim()
        return piece === "" ? [] : [piece]
    }

    function take(piece) {
        if (piece === "")
            return
        input.text = ""
        tags = tags.concat([piece])
        chips.positionViewAtEnd()
    }

    function removeTag(tag) {
        const index = tags.indexOf(tag)
        if (index < 0)
            return
        const copy = tags.slice()
        copy.splice(index, 1)
        tags = copy
    }

    Rectangle {
        anchors.fill: parent
        color: "transparent"
        radius: 4
        border.width: input.activeFocus ? 2 : 1
        border.color: input.activeFocus ? tagField.Material.accentColor : Theme.hint(tagField.Material.theme === Material.Dark)
    }

    RowLayout {
        id: flow
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 6
        height: 36

        // Tags are few: a plain row of all chips gives exact widths, which a lazily
        // built list cannot; it scrolls once it reaches 80 % of the window.
        Flickable {
            id: chips
            objectName: "tagChips"
            readonly property alias chipRow: chipRow
            // Always visible (zero wide without tags): a Row inside a hidden parent does not
            // lay out chips added meanwhile.
            clip: true
            contentWidth: chipRow.width
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            Layout.preferredWidth: Math.min(chipRow.width, (tagField.Window.width || 800) * 0.8, tagField.width * 0.8)
            Layout.preferredHeight: 32

            function positionViewAtEnd() {
                contentX = Math.max(0, contentWidth - width)
            }

            Row {
                id: chipRow
                spacing: 6
                anchors.verticalCenter: parent.verticalCenter
                onWidthChanged: chips.positionViewAtEnd()

                Repeater {
                    model: tagField.tags
                    delegate: Rectangle {
                        required property string modelData
                        objectName: "tagChip"
                        height: 30
                        width: chipLabel.implicitWidth + closeIcon.width + 22
                        radius: 15
                        color: Theme.chip(tagField.Material.theme === Material.Dark)

                        Label {
                            id: chipLabel
                            anchors.left: parent.left
                            anchors.leftMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData
                        }
                        MaterialIcon {
                            id: closeIcon
                            objectName: "tagChipClose"
                            name: "close"
                            size: 16
                            anchors.right: parent.right
                            anchors.rightMargin: 6
                            anchors.verticalCenter: parent.verticalCenter
                            MouseArea {
                                anchors.fill: parent
                                anchors.margins: -4
                                onClicked: tagField.removeTag(modelData)
                            }
                        }
                    }
                }
            }
        }

        TextField {
            id: input
            objectName: "tagInput"
            Layout.fillWidth: true
            placeholderText: tagField.tags.length === 0 ? "输入标签，支持多个，用空格或逗号隔开" : ""
            placeholderTextColor: Theme.hint(tagField.Material.theme === Material.Dark)
            background: null
            topPadding: 6
            bottomPadding: 6
            selectByMouse: true
            onTextChanged: tagField.handleText(text)
            onAccepted: tagField.take(text.trim())
        }
    }
}
