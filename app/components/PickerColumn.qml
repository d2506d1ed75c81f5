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
    function sync() {
        const wanted = Math.max(0, Math.min(selected, itemCount - 1))
        if (currentIndex !== wanted)
            currentIndex = wanted
    }
    onSelectedChanged: sync()
    // A new model resets the wheel after this handler runs; sync again once it has.
    onItemCountChanged: { sync(); Qt.callLater(sync) }
    Component.onCompleted: sync()
    onCurrentIndexChanged: if (currentIndex !== selected && currentIndex >= 0 && currentIndex < itemCount) chosen(currentIndex)

    delegate: Label {
        required property int index
        text: column.textAt(index)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        opacity: 1.0 - Math.abs(Tumbler.displacement) / (column.visibleItemCount / 2) * 0.7
        font.weight: Math.abs(Tumbler.displacement) < 0.5 ? Font.DemiBold : Font.Normal
    }
}
