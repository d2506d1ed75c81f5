pragma Singleton
import QtQuick

// Transient messages at the bottom of the window. They queue: a new message appears when
// the one on screen closes; `replace` closes the one on screen first instead.
QtObject {
    id: messages

    property var pending: []
    property string current: ""
    property int currentDuration: 2000
    // Look of the message on screen: {background, radius, closable}; {} for the default. A
    // `tag` names the screen a message belongs to, for dismiss().
    property var currentStyle: ({})
    readonly property bool showing: current !== ""

    signal presented(string text, int duration)

    function show(text, duration, replace, style) {
        const entry = { text: text, duration: duration || 2000, style: style || {} }
        if (replace) {
            pending = [entry]
            current = ""
            next()
            return
        }
        pending = pending.concat([entry])
        if (!showing)
            next()
    }

    // Called by the host when the message on screen has closed.
    function closed() {
        current = ""
        next()
    }

    function next() {
        if (showing || pending.length === 0)
            return
        const entry = pending[0]
        pending = pending.slice(1)
        currentDuration = entry.duration
        currentStyle = entry.style
        current = entry.text
        presented(entry.text, entry.duration)
    }

    // Takes away the messages a screen showed about itself (those whose style carries its
    // `tag`), shown or waiting, once the screen is left.
    function dismiss(tag) {
        pending = pending.filter(entry => entry.style.tag !== tag)
        if (showing && currentStyle.tag === tag)
            closed()
    }

    function clearAll() {
        pending = []
        current = ""
    }
}
