import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// The BaZi input form. Every entry goes straight into the draft; "开始排盘" validates,
// fixes siZhu and emits started().
Flickable {
    id: input

    required property BaziCreate draft
    // Opens the date-time selection (owned by the page).
    signal selectDateTime()
    signal started()

    // The view's own state.
    property bool addressMode: true
    property string lastAreaCode: ""
    property real diceTurns: 0
    property string nameError: ""
    property string longitudeError: ""
    property string addressError: ""

    readonly property var currentDate: draft.date !== undefined ? draft.date : ChineseCalendar.now()
    // With the hour unknown the clock time is not asked for, and true solar time (a
    // correction of the clock time) has nothing to correct.
    readonly property bool solarUsed: draft.isSolar && !draft.hourUnknown

    contentWidth: width
    contentHeight: column.implicitHeight + 32

    // The form opens with the name field focused; Enter anywhere in it starts the chart.
    Component.onCompleted: nameField.forceActiveFocus()
    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: input.visible
        onActivated: input.start()
    }
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar {}

    function longitudeText(value) {
        if (value === undefined || value === null)
            return ""
        return Number.isInteger(value) ? value.toFixed(1) : String(value)
    }

    // The longest beginning made of an optional "-", digits, one "." and digits.
    function filterLongitude(text) {
        return text.match(/^-?\d*\.?\d*/)[0]
    }

    function readsAsNumber(text) {
        return /^-?(\d+\.?\d*|\.\d+)$/.test(text)
    }

    // What is wrong with each entry, or "".
    function nameProblem() {
        // A name of spaces only is no name.
        return nameField.text.trim().length === 0 ? "命主不能为空" : ""
    }
    function longitudeProblem() {
        if (!solarUsed || addressMode)
            return ""
        const text = longitudeField.text
        if (text.length === 0)
            return "经度不能为空"
        if (!readsAsNumber(text))
            return "经度必须为数字"
        if (Number(text) < -180 || Number(text) > 180)
            return "经度必须在-180~180之间"
        return ""
    }

    function validate() {
        nameError = nameProblem()
        longitudeError = longitudeProblem()
        addressError = solarUsed && addressMode && draft.region === undefined ? "请选择出生地址" : ""
        // The first refused entry shows, focused.
        if (nameError !== "")
            Keyboard.focusInView(input, nameField)
        else if (longitudeError !== "")
            Keyboard.focusInView(input, longitudeField)
        else if (addressError !== "")
            Keyboard.focusInView(input, regionButton)
        return nameError === "" && longitudeError === "" && addressError === ""
    }

    function start() {
        if (!validate())
            return false
        draft.start()
        started()
        return true
    }

    function rollDice() {
        // Forward on one tap, back on the next; each tap sets its own date after the spin.
        diceTurns = diceTurns === 0 ? 1 : 0
        diceDelay.createObject(input)
    }

    function applyRegion(choice) {
        if (!choice || !choice.area)
            return
        lastAreaCode = choice.area.code
        console.log("选择地址:", choice.province.name, choice.city.name, choice.area.name, choice.area.code)
        const result = RegionData.lookupLongitude(choice.area.name, choice.city.name)
        if (result.failed)
            return // an unreadable region table leaves the draft as it was
        const longitude = result.longitude !== undefined ? result.longitude : 116.3683244
        console.log("经度:", longitude)
        draft.setRegion(choice.area.name, longitude)
        addressError = ""
    }

    Component {
        id: diceDelay
        Timer {
            objectName: "diceDelay" // a test waits until none is left
            interval: 200
            running: true
            onTriggered: {
                input.draft.setDate(ChineseCalendar.randomDate())
                destroy()
            }
        }
    }

    RegionPicker {
        id: regionPicker
        parent: Overlay.overlay
        onPicked: choice => input.applyRegion(choice)
    }

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: Math.min(input.width - 32, 720)
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 16

        QuorCard {
            Layout.fillWidth: true
            inset: 16
            margin: 0

            ColumnLayout {
                width: parent.width
                spacing: 10

                TextField {
                    id: nameField
                    objectName: "nameField"
                    Layout.fillWidth: true
                    placeholderText: "输入命主姓名，不能为空"
                    placeholderTextColor: Theme.hint(input.Material.theme === Material.Dark)
                    text: input.draft.name !== undefined ? input.draft.name : ""
                    selectByMouse: true
                    onTextEdited: {
                        input.draft.setName(text)
                        // A shown error goes as soon as the entry is right.
                        if (input.nameError !== "")
                            input.nameError = input.nameProblem()
                    }
                }
                ErrorText { objectName: "nameError"; text: input.nameError }

                FormRow {
                    label: "性别"
                    SegmentedChoice {
                        objectName: "genderChoice"
                        options: [{ text: "男", value: Gender.Male }, { text: "女", value: Gender.Female }]
                        value: input.draft.gender
                        onSelected: value => input.draft.setGender(value)
                    }
                }

                FormRow {
                    label: "真太阳时"
                    AppSwitch {
                        objectName: "solarSwitch"
                        enabled: !input.draft.hourUnknown
                        checked: input.draft.isSolar
                        onToggled: input.draft.setIsSolar(checked)
                    }
                }

                Revealed {
                    shown: input.solarUsed
                    SegmentedChoice {
                        objectName: "addressModeChoice"
                        options: [{ text: "选择地址", value: true }, { text: "输入经度", value: false }]
                        value: input.addressMode
                        onSelected: value => input.addressMode = value
                    }
                }

                Revealed {
                    shown: input.solarUsed && input.addressMode
                    ColumnLayout {
                        spacing: 4
                        FormRow {
                            label: "出生地址"
                            Button {
                                id: regionButton
                                objectName: "regionButton"
                                flat: true
                                text: input.draft.region === undefined ? "点击选择"
                                      : input.draft.longitude === undefined ? input.draft.region
                                      : RegionData.placeOf(input.draft.region, input.draft.longitude)
                                onClicked: regionPicker.openAt(input.lastAreaCode || "110000")
                            }
                        }
                        ErrorText { objectName: "addressError"; text: input.addressError }
                    }
                }

                Revealed {
                    id: longitudeSection
                    shown: input.solarUsed && !input.addressMode
                    // The field starts from the draft's longitude each time it appears; it is
                    // not bound, or every keystroke would rewrite the text under the cursor.
                    onShownChanged: if (shown) longitudeField.text = input.longitudeText(input.draft.longitude)
                    Component.onCompleted: if (shown) longitudeField.text = input.longitudeText(input.draft.longitude)
                    ColumnLayout {
                        spacing: 4
                        TextField {
                            id: longitudeField
                            objectName: "longitudeField"
                            Layout.fillWidth: true
                            placeholderText: "输入经度，范围：-180~180"
                            placeholderTextColor: Theme.hint(input.Material.theme === Material.Dark)
                            inputMethodHints: Qt.ImhFormattedNumbersOnly
                            selectByMouse: true
                            onTextEdited: {
                                const filtered = input.filterLongitude(text)
                                if (filtered !== text)
                                    text = filtered
                                if (input.readsAsNumber(filtered))
                                    input.draft.setLongitude(Number(filtered))
                                if (input.longitudeError !== "")
                                    input.longitudeError = input.longitudeProblem()
                            }
                        }
                        ErrorText { objectName: "longitudeError"; text: input.longitudeError }
                    }
                }

                FormRow {
                    label: input.draft.hourUnknown ? "出生日期" : "出生时间"
                    Button {
                        objectName: "dateButton"
                        flat: true
                        text: input.draft.hourUnknown ? input.currentDate.text.slice(0, 10)
                                                      : ChineseCalendar.formatMinute(input.currentDate)
                        onClicked: input.selectDateTime()
                    }
                    AbstractButton {
                        objectName: "dice"
                        implicitWidth: 40
                        implicitHeight: 40
                        onClicked: input.rollDice()
                        contentItem: Text {
                            text: "🎲"
                            font.pixelSize: 24
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                            rotation: input.diceTurns * 360
                            Behavior on rotation { NumberAnimation { duration: 200 } }
                        }
                    }
                }

                FormRow {
                    visible: input.draft.isLunar
                    label: "阴历时间"
                    Button {
                        objectName: "lunarButton"
                        flat: true
                        text: input.draft.hourUnknown ? ChineseCalendar.lunarText(input.currentDate, "\n").split("\n")[0]
                                                      : ChineseCalendar.lunarText(input.currentDate, " ")
                        onClicked: input.selectDateTime()
                    }
                }

                FormRow {
                    label: "时辰不详"
                    AppSwitch {
                        objectName: "hourUnknownSwitch"
                        checked: input.draft.hourUnknown
                        onToggled: input.draft.setHourUnknown(checked)
                    }
                }
                Label {
                    objectName: "hourUnknownHint"
                    visible: input.draft.hourUnknown
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    color: Theme.hint(input.Material.theme === Material.Dark)
                    text: "按出生当天排年、月、日三柱，不用时间，不做真太阳时校正；排盘后可逐一查看十二个时辰"
                }

                SummerTimeNote { draft: input.draft }
            }
        }

        PrimaryButton {
            objectName: "startButton"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 200
            text: "开始排盘"
            onClicked: input.start()
        }
    }
}
