import QtQuick
import QtQuick.Controls
import QtTest
import App

// Transient bottom messages: one at a time, queued, each for its duration; `replace`
// closes the one on screen instead of queueing.
Item {
    id: host
    width: 600
    height: 400

    MessageHost { id: messageHost }

    TestCase {
        name: "Messages"
        when: windowShown

        function init() { Messages.clearAll() }

        function shown() {
            const bubble = findChild(messageHost, "messageBubble")
            return bubble.active ? findChild(messageHost, "messageText").text : ""
        }

        function test_queueShowsOneAfterAnother() {
            Messages.show("第一条", 150)
            Messages.show("第二条", 150)
            compare(shown(), "第一条")
            compare(Messages.pending.length, 1)
            tryCompare(Messages, "current", "第二条", 1000)
            compare(Messages.pending.length, 0)
            tryCompare(Messages, "current", "", 1000)
        }

        // The message stays for its own duration (longer than the default 2 s), then closes.
        // A message's action ("打开" after an export) runs once and closes the message.
        function test_actionRunsAndCloses() {
            let runs = 0
            Messages.show("已导出PDF：a.pdf", 60000, true, { closable: true, action: { label: "打开", run: () => ++runs } })
            compare(shown(), "已导出PDF：a.pdf")
            const action = findChild(messageHost, "messageAction")
            verify(action !== null)
            compare(action.text, "打开")
            // The text keeps clear of the action and the close button.
            const label = findChild(messageHost, "messageText")
            verify(label.width + action.width < findChild(messageHost, "messageBubble").width)
            tryCompare(findChild(messageHost, "messageBubble"), "opacity", 1)
            mouseClick(action)
            compare(runs, 1)
            compare(Messages.showing, false)
        }

        function test_durationIsKept() {
            const started = Date.now()
            Messages.show("三秒", 3000)
            compare(shown(), "三秒")
            tryCompare(Messages, "current", "", 6000)
            // Timers may fire a little early; never by a tenth.
            const shownFor = Date.now() - started
            verify(shownFor >= 2700, "closed after " + shownFor + " ms")
        }

        function test_replaceClosesTheShownMessage() {
            Messages.show("旧的", 2000)
            Messages.show("排队的", 2000)
            Messages.show("新的", 2000, true)
            compare(shown(), "新的")
            compare(Messages.pending.length, 0)
        }

        // A screen's own messages go when it is left, shown or waiting; the others stay.
        function test_dismissTakesOnlyTheTaggedMessages() {
            Messages.show("解读一", 4000, false, { tag: "reading" })
            Messages.show("别的", 4000)
            Messages.show("解读二", 4000, false, { tag: "reading" })
            compare(shown(), "解读一")
            Messages.dismiss("reading")
            compare(shown(), "别的")
            compare(Messages.pending.length, 0)
            Messages.dismiss("reading")
            compare(shown(), "别的")
        }
    }
}
