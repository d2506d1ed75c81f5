import QtQuick
import QtQuick.Controls
import App

// The window's keyboard shortcuts. Screens offer what they support through plain functions
// and flags: a tab page `create()`, `focusSearch()` and `refresh()` (with `refreshing`), a
// pushed page `canSave` and `saveNow()`. A modal dialog or drawer on top blocks these; it closes itself on Esc.
Item {
    id: keys

    required property var window

    function tabPage() {
        const navigation = window.navigation()
        return navigation ? navigation.currentPage() : null
    }
    function onTabs() { return Router.stack && Router.stack.depth === 1 }

    Shortcut {
        sequences: ["Esc", "Alt+Left"]
        onActivated: Router.back()
    }
    Shortcut {
        sequence: StandardKey.New
        onActivated: {
            const page = keys.tabPage()
            if (keys.onTabs() && page && page.create)
                page.create()
        }
    }
    Shortcut {
        sequence: StandardKey.Find
        onActivated: {
            const page = keys.tabPage()
            if (keys.onTabs() && page && page.focusSearch)
                page.focusSearch()
        }
    }
    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        onActivated: {
            const page = keys.tabPage()
            if (keys.onTabs() && page && page.refresh && !page.refreshing)
                page.refresh()
        }
    }
    Shortcut {
        sequence: StandardKey.Save
        onActivated: {
            const page = Router.stack ? Router.stack.currentItem : null
            if (page && page.canSave)
                page.saveNow()
        }
    }
    Shortcut {
        sequence: StandardKey.Quit
        context: Qt.ApplicationShortcut
        onActivated: keys.window.close()
    }
}
