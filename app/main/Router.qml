pragma Singleton
import QtQuick

// The app-wide page stack: screens push full-window pages (a chart over the list) and
// pop them again. MyApp hands its StackView over at start. back() and leaveAll() go
// through a page's `leaveGuard` (UnsavedGuard) so unsaved work is never dropped unasked.
QtObject {
    property var stack: null

    function push(component, properties) {
        return stack ? stack.push(component, properties || {}) : null
    }
    function pop() {
        if (stack && stack.depth > 1)
            stack.pop()
    }

    // The system back action (the app bar's arrow, Esc, Alt+Left) on the top page.
    function back() {
        if (!stack || stack.depth <= 1)
            return
        const page = stack.currentItem
        if (page && page.leaveGuard)
            page.leaveGuard.leave(pop)
        else
            pop()
    }

    // The first guard, from the top, that holds unsaved work; null when none does.
    function unsavedGuard() {
        if (!stack)
            return null
        for (let i = stack.depth - 1; i > 0; --i) {
            const page = stack.get(i, 0) // StackView.DontLoad
            if (page && page.leaveGuard && page.leaveGuard.unsaved)
                return page.leaveGuard
        }
        return null
    }

    // Runs the action once every page agrees to be dropped (closing the window, quitting).
    function leaveAll(action) {
        const guard = unsavedGuard()
        if (guard)
            guard.leave(action)
        else
            action()
    }
}
