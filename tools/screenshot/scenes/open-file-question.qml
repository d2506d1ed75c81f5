import QtQuick
import App

// A backup file opened from the file manager: the question before it is restored.
MyApp {
    Component.onCompleted: OpenFileRequest.request("file:///home/user/下载/tessory-备份-2026-12-15.vesk")
}
