import QtQuick
import QtQuick.Controls
import QtTest
import App

Item {
    id: host
    width: 600
    height: 400

    Component {
        id: fieldComponent
        ClearableTextField {
            property var events: []
            width: 400
            labelText: "搜索(共 0 条记录)"
            hintText: "输入命主姓名"
            controller: TextController {}
            onChanged: text => events.push("changed:" + text)
            onClear: events.push("clear:" + controller.text)
        }
    }

    Component {
        id: checkboxComponent
        CheckboxLabel {
            property var values: []
            onChanged: value => values.push(value)
        }
    }

    Component {
        id: rowComponent
        ChildrenEvenlyRow {
            width: 400
            Label { text: "年" }
            Label { text: "月" }
            Label { text: "日" }
            Label { text: "时" }
        }
    }

    Component {
        id: emptyComponent
        ListEmpty {
            property int taps: 0
            anchors.fill: parent
            title: "暂无八字数据"
            subtitle: "高效管理八字数据，点击添加"
            onTap: taps++
        }
    }

    Component {
        id: cardComponent
        QuorCard {
            property int taps: 0
            width: 300
            onTap: taps++
            Label { text: "内容" }
        }
    }

    Component {
        id: hintedButton
        ToolButton {
            property alias hint: buttonHint
            x: 200
            y: 100
            width: 48
            height: 48
            text: "+"
            // The offscreen platform turns hover effects off by default; desktops have them.
            hoverEnabled: true
            Hint { id: buttonHint; text: "新建 (Ctrl+N)" }
        }
    }

    TestCase {
        name: "SharedViews"
        when: windowShown

        // The tooltip is built on the first hover, shows its text after the delay below the
        // button (left or right of it when asked), and hides when the pointer leaves.
        function test_hintBuiltOnHover_data() {
            return [
                { tag: "below", besideLeft: false, besideRight: false },
                { tag: "left", besideLeft: true, besideRight: false },
                { tag: "right", besideLeft: false, besideRight: true }
            ]
        }
        function test_hintBuiltOnHover(data) {
            const button = createTemporaryObject(hintedButton, host)
            button.hint.besideLeft = data.besideLeft
            button.hint.besideRight = data.besideRight
            mouseMove(host, 10, 10)
            compare(button.hint.tip, null)
            mouseMove(button, button.width / 2, button.height / 2)
            tryVerify(() => button.hovered, 3000, "hovered")
            tryVerify(() => button.hint.tip !== null, 3000, "built")
            tryVerify(() => button.hint.tip.opened, 3000, "opened")
            const tip = button.hint.tip
            compare(tip.text, "新建 (Ctrl+N)")
            const origin = tip.contentItem.mapToItem(button, 0, 0)
            if (data.besideLeft)
                verify(origin.x < 0, "left of the button")
            else if (data.besideRight)
                verify(origin.x >= button.width, "right of the button")
            else
                verify(origin.y >= button.height, "below the button")
            mouseMove(host, 10, 10)
            tryVerify(() => !tip.visible, 3000)
        }

        function test_hintKeptAwayWhenNotShown() {
            const button = createTemporaryObject(hintedButton, host)
            button.hint.shown = false
            mouseMove(button, button.width / 2, button.height / 2)
            // The hover is what builds the tooltip, at once: once it has arrived, nothing
            // else would.
            tryVerify(() => button.hovered, 3000, "hovered")
            compare(button.hint.tip, null)
        }

        function test_clearButtonOnlyWithText() {
            const field = createTemporaryObject(fieldComponent, host)
            compare(findChild(field, "clearButton"), null)
            field.field.forceActiveFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            compare(field.controller.text, "ab")
            compare(field.events, ["changed:a", "changed:ab"])
            verify(findChild(field, "clearButton").visible)
        }

        function test_clearCallsOnClearBeforeEmptying() {
            const field = createTemporaryObject(fieldComponent, host)
            field.controller.text = "甲子"
            const clear = findChild(field, "clearButton")
            verify(clear.visible)
            mouseClick(clear)
            compare(field.events, ["clear:甲子"])
            compare(field.controller.text, "")
            compare(field.field.text, "")
            tryCompare(field, "clearVisible", false)
            tryVerify(() => findChild(field, "clearButton") === null)
        }

        function test_fieldBuiltWithTextShowsClear() {
            const field = createTemporaryObject(fieldComponent, host, {})
            field.controller.text = "x"
            verify(findChild(field, "clearButton").visible)
            compare(field.field.text, "x")
        }

        function test_checkboxLabelReportsEachChange() {
            const box = createTemporaryObject(checkboxComponent, host)
            compare(box.value, false)
            const check = findChild(box, "box")
            mouseClick(check)
            mouseClick(check)
            compare(box.values, [true, false])
            compare(box.value, false)
            // The text is part of the target too.
            mouseClick(box.children[1])
            compare(box.values, [true, false, true])
        }

        function test_evenlyRowSharesWidth() {
            const row = createTemporaryObject(rowComponent, host)
            compare(row.children.length, 4)
            for (let i = 0; i < 4; ++i) {
                compare(row.children[i].width, 100)
                compare(row.children[i].x, i * 100)
            }
            row.width = 800
            compare(row.children[3].x, 600)
        }

        function test_listEmptyTap() {
            const empty = createTemporaryObject(emptyComponent, host)
            mouseClick(empty)
            compare(empty.taps, 1)
        }

        function test_cardTapOnlyWhenTappable() {
            const card = createTemporaryObject(cardComponent, host)
            mouseClick(card)
            compare(card.taps, 0)
            card.tappable = true
            mouseClick(card)
            compare(card.taps, 1)
        }
    }
}
