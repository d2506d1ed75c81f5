import QtQuick
import QtQuick.Layouts

// The application icon at the head of a form, centred in its column.
Image {
    property int size: 100

    source: "qrc:/qt/qml/App/assets/app-icon.png"
    sourceSize.width: size * 2
    sourceSize.height: size * 2
    fillMode: Image.PreserveAspectFit
    smooth: true
    Layout.preferredWidth: size
    Layout.preferredHeight: size
    Layout.alignment: Qt.AlignHCenter
}
