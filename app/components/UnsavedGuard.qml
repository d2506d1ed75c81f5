import QtQuick
import QtQuick.Controls
import App

// Asks before unsaved work is dropped. A screen sets `unsaved` and declares the guard as its
// `leaveGuard`; everything that leaves the screen (back arrow, Esc, Alt+Left, closing the
// window, Ctrl+Q) goes through leave(action), which runs the action at once when nothing
// is unsaved, else only after "确定". The question is built the first time it is asked:
// a dialog costs a chart screen's opening frame a good part, and most screens are left
// without one.
Item {
    id: guard

    property bool unsaved: false
    property var pending: null
    // The question once asked (null before).
    property ConfirmDialog dialog: null
    readonly property bool opened: dialog !== null && dialog.opened

    // Equal values of a record field, for a screen's `unsaved`: texts, numbers, moments
    // (`wallClock`, by their text) and lists of texts; absent equals absent.
    function same(a, b) {
        if (a === undefined || a === null || b === undefined || b === null)
            return (a === undefined || a === null) && (b === undefined || b === null)
        if (typeof a !== "object" || typeof b !== "object")
            return a === b
        if (a.length !== undefined || b.length !== undefined)
            return a.length === b.length && Array.from(a).every((x, i) => x === b[i])
        return a.text === b.text
    }

    function leave(action) {
        if (!unsaved) {
            action()
            return
        }
        guard.pending = action
        if (!dialog)
            dialog = question.createObject(guard)
        dialog.open()
    }

    Component {
        id: question
        ConfirmDialog {
            objectName: "unsavedGuard"
            text: "放弃未保存的排盘？"
            onConfirmed: {
                const action = guard.pending
                guard.pending = null
                if (action)
                    action()
            }
            // "确定" runs the action before the dialog's closing animation ends, so by now
            // any pending action was either run or declined.
            onClosed: guard.pending = null
        }
    }
}
