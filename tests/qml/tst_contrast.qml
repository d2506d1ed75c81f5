import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtTest
import App

// WCAG contrast of the theme's text/surface pairs, in light and in dark mode, as the app
// window resolves them (Material's own colours included), and of the real main-action
// button and switch as the software renderer draws them.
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
        AppContainer.updateTheme(ColorMode.System)
        app.destroy()
    }

    // The formula itself, on values from the WCAG examples.
    function test_ratioFormula() {
        fuzzyCompare(ratio(Qt.color("#000000"), Qt.color("#ffffff")), 21, 0.001)
        fuzzyCompare(ratio(Qt.color("#777777"), Qt.color("#ffffff")), 4.48, 0.01)
        fuzzyCompare(ratio(Qt.rgba(0, 0, 0, 0.5), Qt.color("#ffffff")), ratio(Qt.color("#808080"), Qt.color("#ffffff")), 0.05)
    }

    function test_pairs_data() {
        return [{ tag: "light", mode: ColorMode.Light, dark: false }, { tag: "dark", mode: ColorMode.Dark, dark: true }]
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

    }

    // The main-action button as the software renderer draws it (the tests run on it): the
    // fill beside the text, read back from the frame, against the text colour, at rest,
    // under the pointer, pressed and with keyboard focus.
    function test_primaryButtonDrawn_data() {
        const rows = []
        for (const mode of [{ name: "light", mode: ColorMode.Light, dark: false }, { name: "dark", mode: ColorMode.Dark, dark: true }])
            for (const state of ["rest", "hover", "pressed", "focus"])
                rows.push({ tag: mode.name + " " + state, mode: mode.mode, dark: mode.dark, state: state })
        return rows
    }

    function test_primaryButtonDrawn(data) {
        AppContainer.updateTheme(data.mode)
        tryCompare(app, "dark", data.dark)
        const button = createTemporaryQmlObject(
            "import App; PrimaryButton { x: 40; y: 40; width: 160; hoverEnabled: true; text: '保存' }", app.contentItem)
        if (data.state === "hover") {
            mouseMove(button, -20, -20)
            mouseMove(button, button.width / 2, button.height / 2)
            tryCompare(button, "hovered", true)
        } else if (data.state === "pressed") {
            mousePress(button, button.width / 2, button.height / 2)
            tryCompare(button, "down", true)
        } else if (data.state === "focus") {
            button.forceActiveFocus(Qt.TabFocusReason)
            tryCompare(button, "visualFocus", true)
        }
        waitForRendering(button)
        const fill = grabImage(button).pixel(6, button.height / 2)
        if (data.state === "pressed")
            mouseRelease(button, button.width / 2, button.height / 2)
        const text = ratio(button.contentItem.color, fill)
        verify(text >= 4.5, "主按钮文字 " + text.toFixed(2) + " on " + fill)
        // The fill stands apart from the window behind it, so the button reads as one.
        const background = app.Material.backgroundColor
        verify(ratio(fill, background) >= 3, "主按钮底色 " + fill + " on " + background)
    }

    // The switch's handle is drawn: at its centre the frame shows the handle's colour, not the
    // track's, on and off.
    function test_switchHandleDrawn_data() {
        return [
            { tag: "light off", mode: ColorMode.Light, dark: false, checked: false },
            { tag: "light on", mode: ColorMode.Light, dark: false, checked: true },
            { tag: "dark off", mode: ColorMode.Dark, dark: true, checked: false },
            { tag: "dark on", mode: ColorMode.Dark, dark: true, checked: true }
        ]
    }

    function test_switchHandleDrawn(data) {
        AppContainer.updateTheme(data.mode)
        tryCompare(app, "dark", data.dark)
        const control = createTemporaryQmlObject(
            "import App; AppSwitch { x: 40; y: 40; checked: " + data.checked + " }", app.contentItem)
        const handle = control.indicator.handle
        tryVerify(() => handle.x === (data.checked ? control.indicator.width - handle.width : 0))
        waitForRendering(control)
        const centre = handle.mapToItem(control, handle.width / 2, handle.height / 2)
        const seen = grabImage(control).pixel(centre.x, centre.y)
        const drawn = Theme.composite(handle.color, app.Material.backgroundColor)
        verify(ratio(seen, drawn) < 1.1, "把手 " + seen + " ≠ " + drawn)
    }
}
