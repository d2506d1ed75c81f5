import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The app's own file chooser, to open a file or to save one: the folder as a path with
// "上一级", the usual places, the folder's sub-folders and matching files, and in save
// mode a file name. It asks before a file is replaced, and opens where the last file was
// chosen during this run (at first the download folder). Qt's non-native dialog needs a
// module Debian installs apart (without it the dialog never opens) and has no name field
// in save mode; this one needs nothing beyond the app.
//
// Keys: arrows move in the list, Enter enters a folder or chooses a file (or the typed
// name), Backspace (in the list) and Alt+Up go up, Esc and Alt+Left cancel.
AppDialog {
    id: chooser
    objectName: "fileChooser"

    // Save mode has a name field; open mode chooses an existing file.
    property bool saveMode: false
    // [{label, patterns}]: the kinds of file offered, the first chosen at start; patterns
    // [] means every file. One kind shows no choice.
    property var filters: []
    // Added to a name typed without any suffix, e.g. "vesk".
    property string defaultSuffix: ""
    property int filterIndex: 0
    readonly property string folder: folderModel.folder
    readonly property alias fileName: nameField.text
    // Why the typed name cannot be used, "" when it can.
    property string problem: ""
    // Choices of how the file is written, shown under the name (the image's "深色"); the
    // caller reads them once `chosen` is emitted.
    property alias options: optionsRow.data

    // The file that was chosen, as a file URL.
    signal chosen(url file)

    // Opens on `file` (save mode: a path or file URL whose folder and name are proposed) or
    // in the folder the last file was chosen in (open mode, or no file given).
    function openAt(file) {
        const path = file ? folderModel.toPath(file) : ""
        filterIndex = 0
        problem = ""
        if (saveMode && path !== "") {
            folderModel.folder = folderModel.folderOf(path)
            nameField.text = folderModel.fileNameOf(path)
        } else {
            folderModel.folder = path !== "" && folderModel.isFolder(path) ? path : DataExchange.startFolder()
            nameField.text = ""
        }
        open()
    }

    function goTo(path) {
        problem = ""
        folderModel.folder = path
        list.forceActiveFocus()
    }
    function goUp() {
        if (folderModel.parentFolder === "")
            return
        const from = folderModel.folder
        goTo(folderModel.parentFolder)
        list.select(from)
    }
    // What Enter or double-click does on row `row`.
    function activate(row) {
        const entry = folderModel.entry(row)
        if (entry.path === undefined)
            return
        if (entry.isFolder) {
            goTo(entry.path)
        } else if (saveMode) {
            nameField.text = entry.name
            accept()
        } else {
            finish(entry.path)
        }
    }
    // "保存"/"打开", Enter in the name field.
    function accept() {
        if (folderModel.error !== "")
            return
        if (!saveMode) {
            if (list.currentIndex >= 0)
                activate(list.currentIndex)
            return
        }
        let name = nameField.text.trim()
        if (name === "") {
            problem = "请输入文件名"
        } else if (name.indexOf("/") >= 0 || name === "." || name === "..") {
            problem = "文件名不能含有“/”，也不能是“.”或“..”"
        } else {
            if (defaultSuffix !== "" && name.lastIndexOf(".") <= 0)
                name += "." + defaultSuffix
            const path = folderModel.join(folderModel.folder, name)
            if (folderModel.isFolder(path)) {
                nameField.text = ""
                goTo(path)
            } else if (folderModel.exists(path)) {
                replaceQuestion.path = path
                replaceQuestion.text = "文件“" + name + "”已存在，要替换它吗？"
                replaceQuestion.open()
            } else {
                finish(path)
            }
            return
        }
        nameField.forceActiveFocus()
    }
    function finish(path) {
        DataExchange.rememberFolder(folderModel.folderOf(path))
        close()
        chosen(folderModel.toUrl(path))
    }

    width: Math.min(parent ? parent.width - 32 : 640, 680)
    height: Math.min(parent ? parent.height - 32 : 560, 620)
    padding: 16
    topPadding: 8
    onOpened: {
        if (saveMode) {
            nameField.forceActiveFocus(Qt.TabFocusReason)
            // The name without its suffix is what one usually types over.
            const dot = nameField.text.lastIndexOf(".")
            nameField.select(0, dot > 0 ? dot : nameField.text.length)
        } else {
            list.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    FolderModel {
        id: folderModel
        nameFilters: chooser.filters.length > 0 ? chooser.filters[Math.min(chooser.filterIndex, chooser.filters.length - 1)].patterns : []
        // In save mode no row is current until the list takes the keys: a highlighted
        // row under a typed name would look like the file being chosen.
        onListed: list.currentIndex = count > 0 && (!chooser.saveMode || list.activeFocus) ? 0 : -1
    }

    // The question before a file is replaced.
    property ConfirmDialog replaceQuestion: ConfirmDialog {
        id: replaceQuestion
        objectName: "replaceQuestion"
        property string path
        // Held in a property it has no visual parent of its own to find the overlay from.
        parent: chooser.parent
        // A long file name would otherwise widen the question past the chooser.
        width: Math.min(chooser.width - 32, 420)
        title: "替换文件"
        onConfirmed: chooser.finish(path)
        onClosed: if (chooser.opened) nameField.forceActiveFocus(Qt.TabFocusReason)
    }

    property Shortcut upKey: Shortcut {
        sequence: "Alt+Up"
        enabled: chooser.opened && !replaceQuestion.visible
        onActivated: chooser.goUp()
    }

    // A folder or a page drawn in the text colours (the icon font has neither).
    component EntryGlyph: Item {
        id: glyph
        property bool folder
        property color color
        implicitWidth: 24
        implicitHeight: 24
        Rectangle {
            visible: glyph.folder
            x: 2; y: 4; width: 9; height: 5; radius: 1.5
            color: glyph.color
        }
        Rectangle {
            visible: glyph.folder
            x: 2; y: 6; width: 20; height: 14; radius: 2
            color: glyph.color
        }
        Rectangle {
            visible: !glyph.folder
            x: 5; y: 2; width: 14; height: 20; radius: 2
            color: "transparent"
            border.width: 2
            border.color: glyph.color
            Rectangle { x: 4; y: 6; width: 6; height: 2; color: glyph.color }
            Rectangle { x: 4; y: 10; width: 6; height: 2; color: glyph.color }
        }
    }

    ColumnLayout {
        // The popup itself is no item: tests find the chooser through its content.
        objectName: "fileChooserContent"
        readonly property var chooser: chooser
        anchors.fill: parent
        spacing: 8

        Flow {
            objectName: "chooserPlaces"
            spacing: 4
            Layout.fillWidth: true
            Repeater {
                model: folderModel.places()
                Button {
                    required property var modelData
                    objectName: "place" + modelData.name
                    text: modelData.name
                    flat: true
                    highlighted: folderModel.folder === modelData.path
                    Accessible.name: "转到" + modelData.name
                    onClicked: chooser.goTo(modelData.path)
                }
            }
        }

        RowLayout {
            spacing: 8
            Layout.fillWidth: true

            Button {
                objectName: "chooserUp"
                text: Icons.glyph("arrow_upward") + " 上一级"
                font.family: Icons.family + ", " + Qt.application.font.family
                flat: true
                enabled: folderModel.parentFolder !== ""
                Accessible.name: "上一级文件夹"
                onClicked: chooser.goUp()
            }
            Label {
                objectName: "chooserPath"
                text: folderModel.folder
                elide: Text.ElideLeft
                color: Theme.hint(chooser.dark)
                Layout.fillWidth: true
                Accessible.name: "当前文件夹：" + text
            }
        }

        Rectangle {
            color: "transparent"
            radius: 4
            border.width: list.activeFocus ? 2 : 1
            border.color: list.activeFocus ? Theme.focusRing(chooser.dark) : Theme.cardBorder(chooser.dark)
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumHeight: 96

            ListView {
                id: list
                objectName: "chooserList"
                anchors.fill: parent
                anchors.margins: 2
                clip: true
                model: folderModel
                activeFocusOnTab: true
                keyNavigationEnabled: true
                boundsBehavior: Flickable.StopAtBounds
                highlightMoveDuration: 0
                Accessible.role: Accessible.List
                Accessible.name: "文件列表"
                ScrollBar.vertical: ScrollBar {}

                // Makes the row of `path` current, once listed.
                function select(path) {
                    for (let i = 0; i < count; ++i) {
                        if (folderModel.entry(i).path === path) {
                            currentIndex = i
                            positionViewAtIndex(i, ListView.Contain)
                            return
                        }
                    }
                }

                onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
                onCurrentIndexChanged: {
                    // Moving onto a file in save mode proposes its name, as a click does.
                    const entry = folderModel.entry(currentIndex)
                    if (chooser.saveMode && activeFocus && entry.isFolder === false)
                        nameField.text = entry.name
                }
                Keys.onReturnPressed: chooser.activate(currentIndex)
                Keys.onEnterPressed: chooser.activate(currentIndex)
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_Backspace) {
                        chooser.goUp()
                        event.accepted = true
                    }
                }

                delegate: ItemDelegate {
                    id: row
                    required property int index
                    required property string name
                    required property bool isFolder
                    objectName: "entry_" + name
                    width: ListView.view.width
                    focusPolicy: Qt.NoFocus
                    highlighted: ListView.isCurrentItem
                    Accessible.name: (isFolder ? "文件夹 " : "文件 ") + name
                    contentItem: RowLayout {
                        spacing: 12
                        EntryGlyph {
                            folder: row.isFolder
                            color: row.isFolder ? Theme.accent(chooser.dark) : Theme.hint(chooser.dark)
                        }
                        Label {
                            text: row.name
                            elide: Text.ElideMiddle
                            Layout.fillWidth: true
                        }
                    }
                    onClicked: {
                        list.currentIndex = index
                        if (chooser.saveMode && !isFolder)
                            nameField.text = name
                    }
                    onDoubleClicked: chooser.activate(index)
                }
            }

            Label {
                objectName: "chooserEmpty"
                anchors.centerIn: parent
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                visible: folderModel.error === "" && list.count === 0 && folderModel.folder !== ""
                text: chooser.saveMode ? "此文件夹是空的" : "此文件夹中没有可选的文件"
                color: Theme.hint(chooser.dark)
            }
            ErrorText {
                objectName: "chooserError"
                anchors.centerIn: parent
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: folderModel.error
            }
        }

        RowLayout {
            spacing: 8
            visible: chooser.saveMode || chooser.filters.length > 1
            Layout.fillWidth: true

            Label {
                text: chooser.saveMode ? "文件名" : "文件类型"
            }
            TextField {
                id: nameField
                objectName: "chooserName"
                visible: chooser.saveMode
                selectByMouse: true
                Accessible.name: "文件名"
                Layout.fillWidth: true
                onTextEdited: chooser.problem = ""
                onAccepted: chooser.accept()
            }
            ComboBox {
                Layout.alignment: Qt.AlignRight
                Layout.fillWidth: !chooser.saveMode
                Layout.maximumWidth: implicitWidth
                objectName: "chooserFilter"
                visible: chooser.filters.length > 1
                model: chooser.filters.map(f => f.label)
                currentIndex: chooser.filterIndex
                Accessible.name: "文件类型"
                implicitContentWidthPolicy: ComboBox.WidestText
                onActivated: index => chooser.filterIndex = index
            }
        }
        RowLayout {
            id: optionsRow
            objectName: "chooserOptions"
            spacing: 8
            visible: children.length > 0
            Layout.fillWidth: true
            // Enter on an option saves, as it does in the name field.
            Keys.onReturnPressed: chooser.accept()
            Keys.onEnterPressed: chooser.accept()
        }
        ErrorText {
            objectName: "chooserProblem"
            text: chooser.problem
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "chooserCancel"
            text: "取消"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.ActionRole
            onClicked: chooser.close()
            Keys.onReturnPressed: chooser.close()
            Keys.onEnterPressed: chooser.close()
        }
        Button {
            objectName: "chooserAccept"
            text: chooser.saveMode ? "保存" : "打开"
            flat: true
            enabled: folderModel.error === "" && (chooser.saveMode ? nameField.text.trim() !== "" : list.currentIndex >= 0)
            DialogButtonBox.buttonRole: DialogButtonBox.ActionRole
            onClicked: chooser.accept()
            Keys.onReturnPressed: chooser.accept()
            Keys.onEnterPressed: chooser.accept()
        }
    }
}
