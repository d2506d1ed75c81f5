import QtQuick
import App

// A row in which every child gets the same share of the width, in the given order.
Item {
    id: row

    implicitHeight: {
        let h = 0
        for (let i = 0; i < children.length; ++i)
            h = Math.max(h, children[i].implicitHeight)
        return h
    }

    // The laid-out children: a Repeater is a child too, but only its delegates take room.
    function laidOutChildren() {
        const out = []
        for (let i = 0; i < children.length; ++i)
            if (!(children[i] instanceof Repeater))
                out.push(children[i])
        return out
    }

    function relayout() {
        const list = laidOutChildren()
        const n = list.length
        if (n === 0)
            return
        const share = width / n
        for (let i = 0; i < n; ++i) {
            const child = list[i]
            child.x = i * share
            child.width = share
            child.height = Qt.binding(() => row.height)
        }
    }

    onWidthChanged: relayout()
    onChildrenChanged: relayout()
    Component.onCompleted: relayout()
}
