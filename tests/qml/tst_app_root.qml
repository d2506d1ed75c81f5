import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import App

// The app root: text scale clamp, colour mode, the version text.
Item {
    id: host
    width: 800
    height: 600

    Component {
        id: rootComponent
        MyApp {
            visible: false
        }
    }

    TestCase {
        name: "AppRoot"
        when: windowShown

        function test_textScaleClamp_data() {
            return [
                { tag: "2.0", platform: 2.0, shown: 1.3 },
                { tag: "0.8", platform: 0.8, shown: 1.0 },
                { tag: "1.15", platform: 1.15, shown: 1.15 },
                { tag: "1.3", platform: 1.3, shown: 1.3 },
                { tag: "1.0", platform: 1.0, shown: 1.0 }
            ]
        }

        function test_textScaleClamp(data) {
            const root = createTemporaryObject(rootComponent, null, { platformTextScale: data.platform })
            verify(root)
            fuzzyCompare(root.textScale, data.shown, 1e-9)
            fuzzyCompare(root.font.pixelSize, 14 * data.shown, 0.5)
        }

        function test_darkModeFollowsSetting() {
            const root = createTemporaryObject(rootComponent, null)
            AppContainer.updateTheme(ColorMode.Dark)
            tryCompare(root, "dark", true)
            compare(root.Material.theme, Material.Dark)
            AppContainer.updateTheme(ColorMode.Light)
            tryCompare(root, "dark", false)
            compare(root.Material.theme, Material.Light)
        }

        function test_title() {
            const root = createTemporaryObject(rootComponent, null)
            compare(root.title, "Tessory")
        }

        function test_versionText() {
            compare(AppContainer.appVersion, expectedVersion)
            verify(/^\d+\.\d+\.\d+\(\d+\)$/.test(AppContainer.appVersion))
        }
    }
}
