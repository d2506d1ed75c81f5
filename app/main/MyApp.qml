import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// The app root: title, themes, colour mode, text scale and the navigation.
ApplicationWindow {
    id: root

    // The platform's text scale; the root shows it clamped to 1.0–1.3 so that large
    // accessibility settings cannot break the fixed chart tables.
    property real platformTextScale: 1.0
    readonly property real textScale: Math.min(1.3, Math.max(1.0, platformTextScale))
    readonly property int themeMode: AppContainer.themeMode
    readonly property bool dark: themeMode === ColorMode.Dark
                                 || (themeMode === ColorMode.System && AppContainer.isDarkMode())

    title: "Tessory"
    width: 1100
    height: 720
    // Below this the chart's four columns and the luck rows no longer fit their texts.
    minimumWidth: 480
    minimumHeight: 540
    visible: true

    Material.theme: dark ? Material.Dark : Material.Light
    Material.primary: Theme.seed
    Material.accent: Theme.accent(dark)
    font.pixelSize: 14 * textScale

    color: Material.backgroundColor
    Behavior on color { ColorAnimation { duration: 200 } }

    StackView {
        id: pageStack
        objectName: "pageStack"
        anchors.fill: parent
        initialItem: MainNavigation { objectName: "mainNavigation"; warm: warmUp.done }
        Component.onCompleted: Router.stack = pageStack
    }

    // Timer B: three seconds after the root exists, backend changes of the three kinds
    // start syncs (timer A, the first full sync, runs in the entry).
    Timer {
        interval: 3000
        running: true
        onTriggered: AppContainer.subscribeDataChanges()
    }

    // What the first screen does not show is built shortly after its first frame, so that
    // frame comes sooner and the first moments after it stay smooth.
    Timer {
        id: warmUp
        property bool done: false
        interval: 300
        onTriggered: done = true
    }
    Connections {
        target: root
        enabled: !warmUp.done && !warmUp.running
        function onFrameSwapped() { warmUp.start() }
    }

    MessageHost {}
    OpenFileQuestion {}
    KeyActions { window: root }
    FocusRing { window: root }

    // Closing the window (or Ctrl+Q) asks first when a screen holds unsaved work.
    property bool leaving: false
    onClosing: close => {
        if (leaving)
            return
        if (Router.unsavedGuard()) {
            close.accepted = false
            Router.leaveAll(() => { root.leaving = true; root.close() })
        }
    }

    // The navigation under all pushed pages (scenes and tests select tabs through it).
    function navigation() {
        return pageStack.get(0, StackView.ForceLoad)
    }
}
