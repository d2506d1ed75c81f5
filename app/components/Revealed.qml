import QtQuick
import QtQuick.Layouts

// A section that appears and disappears with a 300 ms scale animation.
Item {
    id: revealed

    property bool shown: false
    default property alias content: holder.data

    Layout.fillWidth: true
    implicitHeight: shown ? holder.childrenRect.height : 0
    visible: scale > 0.01
    clip: true
    scale: shown ? 1 : 0
    transformOrigin: Item.Top
    Behavior on scale { NumberAnimation { duration: 300; easing.type: Easing.OutCubic } }

    Item {
        id: holder
        width: parent.width
        height: childrenRect.height
        onChildrenChanged: {
            for (let i = 0; i < children.length; ++i)
                children[i].width = Qt.binding(() => holder.width)
        }
    }
}
