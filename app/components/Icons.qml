pragma Singleton
import QtQuick

// Material Icons, names to glyphs. The face is the app's own cut of it (assets/fonts,
// registered at start; tools/icons/make_icon_font.py makes it from this list): a code
// added here needs the font made again.
QtObject {
    readonly property string family: "Tessory Icons"
    readonly property var codes: ({
        "search": "\ue8b6",
        "settings": "\ue8b8",
        "sync": "\ue627",
        "cloud_queue": "\ue2c2",
        "backup": "\ue864",
        "file_upload": "\ue2c6",
        "file_download": "\ue2c4",
        "grid_on": "\ue3ec",
        "chat": "\ue0b7",
        "language": "\ue894",
        "lock": "\ue897",
        "system_update": "\ue62a",
        "close": "\ue5cd",
        "filter_list": "\ue152",
        "add": "\ue145",
        "badge": "\uea67",
        "calendar_today": "\ue935",
        "label": "\ue892",
        "sell": "\uf05b",
        "delete": "\ue872",
        "help_outline": "\ue8fd",
        "menu": "\ue5d2",
        "arrow_downward": "\ue5db",
        "arrow_upward": "\ue5d8",
        "casino": "\ueb40",
        "refresh": "\ue5d5",
        "account_circle": "\ue853",
        "person_outline": "\ue7ff",
        "chevron_right": "\ue5cc",
        "check": "\ue5ca",
        "edit": "\ue3c9",
        "place": "\ue55f",
        "expand_more": "\ue5cf",
        "expand_less": "\ue5ce",
        "save": "\ue161",
        "content_copy": "\ue14d",
        "search_off": "\uea76",
        "error_outline": "\ue001",
        "visibility": "\ue8f4",
        "visibility_off": "\ue8f5",
        "cloud_sync": "\ueb5a",
        "check_circle": "\ue86c",
        "image": "\ue3f4",
        "picture_as_pdf": "\ue415",
        "print": "\ue8ad",
        "more_vert": "\ue5d4",
        "select_all": "\ue162",
        "table_view": "\uf1be",
        "open_in_new": "\ue89e",
        "sync": "\ue627"
    })

    function glyph(name) {
        return codes[name] || ""
    }
}
