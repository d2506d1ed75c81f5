import QtQuick
import App

// What a chart export or print the screen started says while it runs and when it ends: the
// pending message, then the result, a written file with "打开". The screen enables it for its
// own exports and clears that on `ended`.
Connections {
    signal ended()

    target: ChartExporter
    function onBusyChanged() {
        if (ChartExporter.busy)
            Messages.show(ChartExporter.busyText, 600000, true, { busy: true, tag: "chartExport" })
    }
    function onFinished(ok, message, file) {
        ended()
        if (ok && file.toString() !== "")
            Messages.show(message, 8000, true, { closable: true, action: { label: "打开", run: () => ChartExporter.openFile(file) } })
        else
            Messages.show(message, ok ? 3000 : 6000, true, ok ? {} : { closable: true })
    }
}
