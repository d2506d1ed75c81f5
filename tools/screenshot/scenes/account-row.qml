import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import App

// The Mine tab's account row, signed out and signed in, in the card it sits in.
MyApp {
    AccountStandIn { id: userAccount }
    QtObject {
        id: guest
        property bool signedIn: false
        property string username: ""
        property string email: ""
        property bool verified: false
    }
    Component {
        id: pageComponent
        Page {
            ColumnLayout {
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 8
                Label { text: "数据同步"; font.pixelSize: 18; font.weight: Font.Medium }
                QuorCard {
                    margin: 0
                    inset: 0
                    Layout.fillWidth: true
                    implicitHeight: signedOutRow.implicitHeight
                    AccountRow { id: signedOutRow; auth: guest }
                }
                QuorCard {
                    margin: 0
                    inset: 0
                    Layout.fillWidth: true
                    implicitHeight: signedInRow.implicitHeight
                    AccountRow { id: signedInRow; auth: userAccount }
                }
            }
        }
    }
    Component.onCompleted: Qt.callLater(() => Router.push(pageComponent))
}
