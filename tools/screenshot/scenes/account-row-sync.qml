import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import App

// The Mine tab's account row signed in with the sync's last outcome under the pending
// writes: a run that ended well, one that failed with long words, and one that left
// backend records it could not read.
MyApp {
    AccountStandIn { id: userAccount }
    QtObject {
        id: synced
        property int pendingCount: 0
        property string lastSyncText: "12月14日 21:05"
        property string lastFailure: ""
    }
    QtObject {
        id: failing
        property int pendingCount: 3
        property string lastSyncText: "12月14日 21:05"
        property string lastFailure: "qimen 第 1 页下载失败: 无法连接服务器，请检查网络后重试（Connection refused）"
    }
    QtObject {
        id: skipping
        property int pendingCount: 0
        property string lastSyncText: "12月14日 21:05"
        property string lastFailure: ""
        property int skippedCount: 2
        property var skippedRecords: [
            { kind: "六爻", title: "两条爻", reason: "六爻应为六条，这里有 2 条" },
            { kind: "八字", title: "远年", reason: "日期不在 0001 至 2200 年之间（2300-01-01 00:00:00.000Z）" }
        ]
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
                    implicitHeight: syncedRow.implicitHeight
                    AccountRow { id: syncedRow; auth: userAccount; syncState: synced; pendingCount: synced.pendingCount }
                }
                QuorCard {
                    margin: 0
                    inset: 0
                    Layout.fillWidth: true
                    implicitHeight: failingRow.implicitHeight
                    AccountRow { id: failingRow; auth: userAccount; syncState: failing; pendingCount: failing.pendingCount }
                }
                QuorCard {
                    margin: 0
                    inset: 0
                    Layout.fillWidth: true
                    implicitHeight: skippingRow.implicitHeight
                    AccountRow { id: skippingRow; auth: userAccount; syncState: skipping; pendingCount: skipping.pendingCount }
                }
            }
        }
    }
    Component.onCompleted: Qt.callLater(() => Router.push(pageComponent))
}
