pragma Singleton
import QtQuick

// The app-wide page stack: screens push full-window pages (a chart over the list) and
// pop them again. MyApp hands its StackView over at start.
QtObject {
    property var stack: null

    function push(component, properties) {
        return stack ? stack.push(component, properties || {}) : null
    }
    function pop() {
        if (stack && stack.depth > 1)
            stack.pop()
    }
}
