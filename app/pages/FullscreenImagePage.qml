import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import App

// A picture alone on the screen (the official account's QR code) with a way to save it.
// Tapping the picture closes the screen.
Page {
    id: page
    objectName: "fullscreenImagePage"

    // The picture as a resource key under the module, e.g. "assets/images/wechat.png".
    property string image: "assets/images/wechat.png"
    readonly property string fileName: image.substring(image.lastIndexOf("/") + 1)

    function _saveImage() {
        saveDialog.openAt(DataExchange.suggestedFile(fileName))
    }
    function saveTo(url) {
        const failure = DataExchange.saveResource(":/qt/qml/App/" + image, url)
        if (failure !== "")
            Messages.show(failure, 4000, true)
    }

    header: PageBar {}

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16

        Image {
            objectName: "picture"
            source: "qrc:/qt/qml/App/" + page.image
            fillMode: Image.PreserveAspectCrop
            smooth: false // the modules of a QR code stay sharp
            Layout.preferredWidth: Math.min(page.width - 48, page.height - 160, 360)
            Layout.preferredHeight: Layout.preferredWidth
            Layout.alignment: Qt.AlignHCenter
            Accessible.role: Accessible.Graphic
            Accessible.name: "二维码：" + AboutLinks.officialSite
            TapHandler { onTapped: Router.back() }
        }
        PrimaryButton {
            objectName: "saveImageButton"
            text: "保存二维码"
            Layout.alignment: Qt.AlignHCenter
            Component.onCompleted: forceActiveFocus()
            onClicked: page._saveImage()
        }
    }

    FileChooser {
        id: saveDialog
        title: "保存二维码"
        saveMode: true
        defaultSuffix: "png"
        filters: [{ label: "图片 (*.png)", patterns: ["*.png"] }]
        onChosen: file => page.saveTo(file)
    }
}
