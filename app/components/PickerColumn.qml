import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One wheel of a picker: `itemCount` entries labelled by `textAt`, the selected one at
// `selected`; turning it emits chosen(index). One mouse-wheel notch (or one arrow key)
// moves exactly one entry; the view's own wheel scrolling moves by pixels, two or more
// entries a notch.
Tumbler {
    id: column

    property int itemCount: 0
    property int selected: 0
    property var textAt: i => String(i)

    signal chosen(int index)

    Layout.fillWidth: true
    Layout.preferredHeight: 200
    focusPolicy: Qt.StrongFocus
    visibleItemCount: 5
    wrap: false
    model: itemCount

    // The wheel sets currentIndex itself while turning, so the selection is pushed in
    // imperatively rather than bound.
    property bool syncing: false
    function sync() {
        const wanted = Math.max(0, Math.min(selected, itemCount - 1))
        if (currentIndex === wanted)
            return
        syncing = true
        currentIndex = wanted
        syncing = false
    }
    onSelectedChanged: sync()
    // A new model resets the wheel after this handler runs: that reset is no choice of the
    // user's, so it is ignored and the wheel is put back once it has happened.
    property bool modelChanging: false
    function settle() {
        modelChanging = false
        sync()
    }
    onItemCountChanged: {
        modelChanging = true
        sync()
        Qt.callLater(settle)
    }
    Component.onCompleted: sync()

    // The wheel's view glides to a new current entry over up to a second: right for a
    // turn, wrong when the picker opens, where it ran through up to two thousand years
    // before it showed the value. Shown, the wheel stands on its entry at once.
    function showSelected() {
        sync()
        const kids = contentItem ? contentItem.children : []
        let view = null
        for (let i = 0; i < kids.length; ++i)
            if (kids[i].highlightMoveDuration !== undefined)
                view = kids[i]
        if (!view || currentIndex < 0)
            return
        const duration = view.highlightMoveDuration
        view.highlightMoveDuration = 0
        positionViewAtIndex(currentIndex, Tumbler.Center)
        view.highlightMoveDuration = duration
    }
    onVisibleChanged: if (visible) showSelected()
    onHeightChanged: if (visible) showSelected()
    // Only a turn of the wheel reports a choice, not the wheel following `selected`.
    onCurrentIndexChanged: if (!syncing && !modelChanging && currentIndex !== selected && currentIndex >= 0 && currentIndex < itemCount) chosen(currentIndex)

    // Moves the selection by `steps` entries, within the wheel.
    function step(steps) {
        const wanted = Math.max(0, Math.min(itemCount - 1, selected + steps))
        if (wanted !== selected)
            chosen(wanted)
    }

    Keys.onUpPressed: step(-1)
    Keys.onDownPressed: step(1)

    MouseArea {
        objectName: "wheelArea"
        // Above the wheel's own view, which would otherwise take the event first.
        z: 1
        anchors.fill: parent
        acceptedButtons: Qt.NoButton
        // Touchpads send small deltas; they add up to a notch of 120.
        property int pending: 0
        onWheel: wheel => {
            pending += wheel.angleDelta.y
            const notches = Math.trunc(pending / 120)
            pending -= notches * 120
            if (notches !== 0)
                column.step(-notches)
            wheel.accepted = true
        }
    }

    delegate: Label {
        required property int index
        // The attached displacement is read only once the view has parented the item:
        // read earlier (while the view builds or drops items on a model change) it warns.
        readonly property real displacement: parent ? Tumbler.displacement : column.visibleItemCount
        // The view can briefly hold an item for an index beyond a shrunk model.
        text: index >= 0 && index < column.itemCount ? column.textAt(index) : ""
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: 1.0 - Math.min(1, Math.abs(displacement) / (column.visibleItemCount / 2)) * 0.7
        font.weight: Math.abs(displacement) < 0.5 ? Font.DemiBold : Font.Normal
    }
}
