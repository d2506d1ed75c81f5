import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import App

// WCAG contrast of the theme's text/surface pairs, in light and in dark mode, as the app
// window resolves them (Material's own colours included), and of the real main-action
// button as Material draws it.
TestCase {
    name: "Contrast"
    when: windowShown

    property var app: null

    Component {
        id: appComponent
        MyApp { width: 800; height: 600 }
    }

    // Relative luminance of an opaque colour (WCAG 2.x).
    function luminance(c) {
        const channel = v => v <= 0.04045 ? v / 12.92 : Math.pow((v + 0.055) / 1.055, 2.4)
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b)
    }

    function ratio(fg, bg) {
        const top = Theme.composite(fg, bg)
        const a = luminance(top), b = luminance(Theme.asColor(bg))
        return (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05)
    }

    function initTestCase() {
        app = appComponent.createObject(null)
        app.show()
    }
    function cleanupTestCase() {
        AppContainer.updateTheme(0)
        app.destroy()
    }

    // The formula itself, on values from the WCAG examples.
    function test_ratioFormula() {
        fuzzyCompare(ratio(Qt.color("#000000"), Qt.color("#ffffff")), 21, 0.001)
        fuzzyCompare(ratio(Qt.color("#777777"), Qt.color("#ffffff")), 4.48, 0.01)
        fuzzyCompare(ratio(Qt.rgba(0, 0, 0, 0.5), Qt.color("#ffffff")), ratio(Qt.color("#808080"), Qt.color("#ffffff")), 0.05)
    }

    function test_pairs_data() {
        return [{ tag: "light", mode: 1, dark: false }, { tag: "dark", mode: 2, dark: true }]
    }

    function test_pairs(data) {
        AppContainer.updateTheme(data.mode)
        tryCompare(app, "dark", data.dark)
        const failing = []
        for (const pair of Theme.pairs(data.dark, app.Material)) {
            const value = ratio(pair.fg, pair.bg)
            const needed = pair.large ? 3 : 4.5
            if (value < needed)
                failing.push(pair.name + " " + value.toFixed(2) + " < " + needed)
        }
        compare(failing, [], failing.join("; "))

        // The shade behind dialogs and drawers darkens the window, in both modes.
        const shaded = Theme.composite(Theme.dim(data.dark), app.Material.backgroundColor)
        verify(luminance(shaded) < luminance(app.Material.backgroundColor))

        // The main-action button as Material draws it.
        const button = createTemporaryQmlObject("import App; PrimaryButton { text: '保存' }", app.contentItem)
        const text = ratio(button.contentItem.color, button.background.color)
        verify(text >= 4.5, "主按钮文字 " + text.toFixed(2))
    }
}
