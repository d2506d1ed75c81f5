import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material

// A switch whose handle is a plain circle. Material's handle sits in a layer with a shader
// shadow, which the software renderer (no GPU, offscreen screenshots) drops, leaving a bare
// track that reads neither as on nor as off.
Switch {
    id: control

    indicator: Item {
        readonly property alias handle: handle

        implicitWidth: 38
        implicitHeight: 32
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2

        Rectangle {
            width: parent.width
            height: 14
            radius: height / 2
            y: (parent.height - height) / 2
            color: !control.enabled ? control.Material.switchDisabledTrackColor
                 : control.checked ? control.Material.switchCheckedTrackColor
                 : control.Material.switchUncheckedTrackColor
        }

        // The halo marks hover, press and keyboard focus, as Material's ripple does.
        Rectangle {
            width: 32
            height: 32
            radius: width / 2
            x: handle.x + (handle.width - width) / 2
            y: handle.y + (handle.height - height) / 2
            visible: control.enabled && (control.down || control.hovered || control.visualFocus)
            color: control.checked ? control.Material.highlightedRippleColor : control.Material.rippleColor
        }

        Rectangle {
            width: handle.width
            height: handle.height
            radius: width / 2
            x: handle.x
            y: handle.y + 1
            visible: control.enabled
            color: "#40000000"
        }

        Rectangle {
            id: handle
            objectName: "handle"
            width: 20
            height: 20
            radius: width / 2
            x: Math.max(0, Math.min(parent.width - width, control.visualPosition * parent.width - width / 2))
            y: (parent.height - height) / 2
            color: !control.enabled ? control.Material.switchDisabledHandleColor
                 : control.checked ? control.Material.switchCheckedHandleColor
                 : control.Material.switchUncheckedHandleColor

            Behavior on x {
                enabled: !control.pressed
                SmoothedAnimation { duration: 300 }
            }
        }
    }
}
