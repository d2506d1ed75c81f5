pragma Singleton
import QtQuick

// The colours the screens choose themselves, in light and dark mode, and the text/surface
// pairs they form with Material's own colours. Material's dark defaults pair the deep-purple
// accent with dark grey surfaces (about 2:1), so dark mode uses a light purple accent and
// puts dark text on it; tst_contrast measures every pair listed in pairs().
QtObject {
    readonly property color seed: "#673ab7"

    function accent(dark) { return dark ? "#cfbcff" : "#673ab7" }
    // Text and icons on an accent-coloured surface (highlighted buttons, the add button).
    function onAccent(dark) { return dark ? "#21005d" : "#ffffff" }
    // Hints, placeholders and secondary labels; Material's own hint colour is too faint to read.
    function hint(dark) { return dark ? "#b8b3bd" : "#6b6670" }
    function red(dark) { return dark ? "#ff8a80" : "#c62828" }
    // The signed-in account's sync icon.
    function green(dark) { return dark ? "#81c995" : "#2e7d32" }
    // The selected navigation entry's pill, drawn under the accent-coloured label.
    function navPill(dark) { return dark ? "#4a3f6b" : "#ebe3f7" }
    function navBackground(dark) { return dark ? "#1d1b20" : "#f7f2fa" }
    // The shade behind dialogs and drawers: it must darken, never lighten, the screen.
    function dim(dark) { return dark ? Qt.rgba(0, 0, 0, 0.6) : Qt.rgba(0, 0, 0, 0.32) }
    // Chips, the chosen segment of a segmented choice, and the cards' surface and edge.
    function chip(dark) { return dark ? "#4a4458" : "#e8def8" }
    function card(dark) { return dark ? "#2b2930" : "#ffffff" }
    function cardBorder(dark) { return dark ? "#3a3740" : "#ebe7ef" }
    function messageBackground(dark) { return dark ? "#e6e0e9" : "#322f35" }
    function messageText(dark) { return dark ? "#322f35" : "#f5eff7" }
    // The focus ring drawn around the control that has keyboard focus.
    function focusRing(dark) { return dark ? "#cfbcff" : "#673ab7" }

    // The text/surface pairs of the screens, given the window's Material attached object.
    // `large` marks text of at least 18.66 px bold or 24 px, whose threshold is 3:1.
    function pairs(dark, material) {
        const background = material.backgroundColor
        const dialog = material.dialogColor
        return [
            { name: "正文/背景", fg: material.foreground, bg: background },
            { name: "正文/对话框", fg: material.foreground, bg: dialog },
            { name: "强调文字/背景", fg: accent(dark), bg: background },
            { name: "对话框按钮/对话框", fg: material.accentColor, bg: dialog },
            { name: "强调按钮文字/强调色", fg: onAccent(dark), bg: material.accentColor },
            { name: "提示文字/背景", fg: hint(dark), bg: background },
            { name: "提示文字/对话框", fg: hint(dark), bg: dialog },
            { name: "红色文字/背景", fg: red(dark), bg: background },
            { name: "正文/卡片", fg: material.foreground, bg: card(dark) },
            { name: "红色文字/卡片", fg: red(dark), bg: card(dark) },
            { name: "提示文字/卡片", fg: hint(dark), bg: card(dark) },
            { name: "正文/选中流年", fg: material.foreground, bg: cardBorder(dark) },
            { name: "红色文字/选中流年", fg: red(dark), bg: cardBorder(dark) },
            { name: "绿色图标/卡片", fg: green(dark), bg: card(dark) },
            { name: "正文/标签", fg: material.foreground, bg: chip(dark) },
            { name: "导航选中/选中底色", fg: accent(dark), bg: navPill(dark) },
            { name: "导航文字/导航背景", fg: material.foreground, bg: navBackground(dark) },
            { name: "导航选中/导航背景", fg: accent(dark), bg: navBackground(dark) },
            { name: "消息文字/消息底色", fg: messageText(dark), bg: messageBackground(dark) },
            { name: "焦点框/背景", fg: focusRing(dark), bg: background, large: true }
        ]
    }

    // A colour given by name ("#rrggbb") or as a colour value.
    function asColor(value) { return typeof value === "string" ? Qt.color(value) : value }

    // `top` (with its alpha) laid over the opaque `under`.
    function composite(top, under) {
        top = asColor(top)
        under = asColor(under)
        const a = top.a
        return Qt.rgba(top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a),
                       top.b * a + under.b * (1 - a), 1)
    }
}
