import QtQuick
import App

// The account entry of the Mine tab; the accounts screens replace this placeholder.
MineRow {
    objectName: "accountRow"
    glyph: "cloud_queue"
    title: "登录"
    subtitle: "登录后数据将自动同步到云端"
}
