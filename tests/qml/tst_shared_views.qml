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

    TestCase {
        name: "SharedViews"
        when: windowShown

        function test_clearButtonOnlyWithText() {
            const field = createTemporaryObject(fieldComponent, host)
            const clear = findChild(field, "clearButton")
            verify(!clear.visible)
            field.field.forceActiveFocus()
            keyClick(Qt.Key_A)
            keyClick(Qt.Key_B)
            compare(field.controller.text, "ab")
            compare(field.events, ["changed:a", "changed:ab"])
            verify(clear.visible)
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
            verify(!clear.visible)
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
