import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import App

// The four tabs and the adaptive navigation around them. Every screen stays alive once
// built, so a tab keeps its search text and scroll position.
Item {
    id: navigation

    property int selectedIndex: 0
    // Set by the window a moment after its first frame: the Mine tab, which the first screen
    // does not show, is then built in the background.
    property bool warm: false
    // A desktop keeps the drawer below 600; phones and tablets get a bottom bar.
    property bool desktopPlatform: ["linux", "osx", "windows"].indexOf(Qt.platform.os) >= 0

    readonly property var destinations: [
        { label: "苍翊六爻", icon: "token" },
        { label: "岱霖八字", icon: "dashboard" },
        { label: "奇门遁甲", icon: "target" },
        { label: "我的", icon: "person" }
    ]

    // "drawer" (< 600 on a desktop), "bottom" (< 600 elsewhere), "rail" (600–839) or
    // "extended" (≥ 840).
    readonly property string layoutMode: width >= 840 ? "extended"
                                       : width >= 600 ? "rail"
                                       : desktopPlatform ? "drawer" : "bottom"
    readonly property real railWidth: layoutMode === "extended" ? 220 : layoutMode === "rail" ? 72 : 0
    readonly property alias pages: stack

    function select(index) {
        selectedIndex = index
    }

    function currentPage() {
        const child = stack.children[selectedIndex] || null
        return child === mineLoader ? mineLoader.item : child
    }

    function openDrawer() {
        if (drawerLoader.item)
            drawerLoader.item.open()
    }

    // The top bar and the drawer exist only in the narrow layout.
    Loader {
        id: topBar
        objectName: "topBar"
        active: navigation.layoutMode === "drawer"
        visible: active
        width: parent.width
        height: active && item ? item.implicitHeight : 0
        sourceComponent: ToolBar {
            Material.background: navigation.Material.backgroundColor
            Material.elevation: 0

            ToolButton {
                objectName: "menuButton"
                anchors.verticalCenter: parent.verticalCenter
                text: Icons.glyph("menu")
                font.family: Icons.family
                font.pixelSize: 24
                onClicked: navigation.openDrawer()
            }
        }
    }

    Rectangle {
        id: rail
        objectName: "rail"
        visible: navigation.railWidth > 0
        width: navigation.railWidth
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        color: Theme.navBackground(navigation.Material.theme === Material.Dark)

        Column {
            anchors.fill: parent
            spacing: 4

            // The application icon heads the rail, inset 16 when extended and 8 when compact.
            Item {
                readonly property real inset: navigation.layoutMode === "extended" ? 16 : 8
                width: rail.width
                height: 56 + 2 * inset
                Image {
                    objectName: "railIcon"
                    source: "qrc:/qt/qml/App/assets/app-icon.png"
                    x: navigation.layoutMode === "extended" ? parent.inset : (rail.width - width) / 2
                    y: parent.inset
                    width: 56
                    height: 56
                    sourceSize.width: 112
                    sourceSize.height: 112
                    mipmap: true
                    asynchronous: true
                }
            }

            Repeater {
                model: navigation.destinations
                delegate: NavigationItem {
                    required property var modelData
                    required property int index
                    width: rail.width
                    label: modelData.label
                    iconKind: modelData.icon
                    selected: navigation.selectedIndex === index
                    extended: navigation.layoutMode === "extended"
                    onActivated: navigation.select(index)
                }
            }
        }
    }

    // The drawer and the bottom bar are files of their own, so that their controls' types
    // load only in the layouts that show them, never with a desktop's first frame.
    Loader {
        id: drawerLoader
        active: navigation.layoutMode === "drawer"
        Component.onCompleted: setSource(Qt.resolvedUrl("NavigationDrawer.qml"), { navigation: navigation })
    }

    // The four screens; only the selected one shows, the others stay built.
    Item {
        id: stack
        property int currentIndex: navigation.selectedIndex
        function showCurrent() {
            for (let i = 0; i < children.length; ++i) {
                children[i].visible = i === currentIndex
                children[i].width = Qt.binding(() => stack.width)
                children[i].height = Qt.binding(() => stack.height)
            }
        }
        onCurrentIndexChanged: showCurrent()
        Component.onCompleted: showCurrent()
        objectName: "pages"
        anchors.left: rail.visible ? rail.right : parent.left
        anchors.right: parent.right
        anchors.top: topBar.bottom
        anchors.bottom: bottomBar.visible ? bottomBar.top : parent.bottom

        LiuyaoListPage {}
        BaziListPage {}
        QimenListPage {}
        // The Mine tab cost as much start-up time as the rest of the window (its rows, the
        // file dialogs' module, the sign-in read), so it is loaded by URL, off the first frame:
        // in the background once the window is warm, at once when opened before that.
        Loader {
            id: mineLoader
            objectName: "minePageLoader"
            active: navigation.warm || stack.currentIndex === 3
            asynchronous: stack.currentIndex !== 3
            source: Qt.resolvedUrl("../pages/MinePage.qml")
        }
    }

    Loader {
        id: bottomBar
        objectName: "bottomBar"
        active: navigation.layoutMode === "bottom"
        visible: active
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        Component.onCompleted: setSource(Qt.resolvedUrl("NavigationBottomBar.qml"), { navigation: navigation })
    }
}
