import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import App

// The list of backend records the sync could not read, opened from the account row's "查看".
MyApp {
    AccountStandIn { id: userAccount }
    QtObject {
        id: skipping
        property int pendingCount: 0
        property string lastSyncText: "12月14日 21:05"
        property string lastFailure: ""
        property int skippedCount: 3
        property var skippedRecords: [
            { kind: "六爻", title: "两条爻", reason: "六爻应为六条，这里有 2 条" },
            { kind: "六爻", title: "怪爻", reason: "六爻含无法识别的爻“dragon”" },
            { kind: "八字", title: "", reason: "日期不在 0001 至 2200 年之间（2300-01-01 00:00:00.000Z）" }
        ]
    }
    Component {
        id: pageComponent
        Page {
            property alias row: skippingRow
            ColumnLayout {
                x: 16
                y: 16
                width: parent.width - 32
                QuorCard {
                    margin: 0
                    inset: 0
                    Layout.fillWidth: true
                    implicitHeight: skippingRow.implicitHeight
                    AccountRow { id: skippingRow; auth: userAccount; syncState: skipping }
                }
            }
        }
    }
    Component.onCompleted: Qt.callLater(() => Router.push(pageComponent).row.alertActivated())
}
