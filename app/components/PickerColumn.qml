import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One wheel of a picker: `itemCount` entries labelled by `textAt`, the selected one at
// `selected`; turning it emits chosen(index).
Tumbler {
    id: column

    property int itemCount: 0
    property int selected: 0
    property var textAt: i => String(i)

    signal chosen(int index)

    Layout.fillWidth: true
    Layout.preferredHeight: 200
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
    // Only a turn of the wheel reports a choice, not the wheel following `selected`.
    onCurrentIndexChanged: if (!syncing && !modelChanging && currentIndex !== selected && currentIndex >= 0 && currentIndex < itemCount) chosen(currentIndex)

    delegate: Label {
        required property int index
        text: column.textAt(index)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: 1.0 - Math.abs(Tumbler.displacement) / (column.visibleItemCount / 2) * 0.7
        font.weight: Math.abs(Tumbler.displacement) < 0.5 ? Font.DemiBold : Font.Normal
    }
}
