import QtQuick
import QtQuick.Controls
import App

// The window's keyboard shortcuts. Screens offer what they support through plain functions
// and flags: a tab page `create()`, `focusSearch()` and `refresh()` (with `refreshing`), a
// `selectedCount`, `selectAll()` and `clearSelection()`, a pushed page `canSave` and `saveNow()`, a chart
// page `canExport`, `exportImage()` and `printChart()`. A modal dialog or drawer on top blocks these; it closes itself on Esc.
Item {
    id: keys

    required property var window

    function tabPage() {
        const navigation = window.navigation()
        return navigation ? navigation.currentPage() : null
    }
    function onTabs() { return Router.stack && Router.stack.depth === 1 }

    // Esc first ends a list's selection; then it goes back as Alt+Left does.
    Shortcut {
        sequence: "Esc"
        onActivated: {
            const page = keys.tabPage()
            if (keys.onTabs() && page && page.selectedCount > 0)
                page.clearSelection()
            else
                Router.back()
        }
    }
    Shortcut {
        sequence: "Alt+Left"
        onActivated: Router.back()
    }
    // Outside a text field (which keeps Ctrl+A for its text), every card of the list shown.
    Shortcut {
        sequence: StandardKey.SelectAll
        onActivated: {
            const page = keys.tabPage()
            if (keys.onTabs() && page && page.selectAll)
                page.selectAll()
        }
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
    // A chart's ways out: the image (Ctrl+E) and the print dialog (Ctrl+P).
    Shortcut {
        sequence: "Ctrl+E"
        onActivated: {
            const page = Router.stack ? Router.stack.currentItem : null
            if (page && page.canExport)
                page.exportImage()
        }
    }
    Shortcut {
        sequence: StandardKey.Print
        onActivated: {
            const page = Router.stack ? Router.stack.currentItem : null
            if (page && page.canExport)
                page.printChart()
        }
    }
    Shortcut {
        sequence: StandardKey.Quit
        context: Qt.ApplicationShortcut
        onActivated: keys.window.close()
    }
}
