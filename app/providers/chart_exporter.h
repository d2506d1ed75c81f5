#pragma once

#include "model/record_kind.h"

#include <QObject>
#include <QQmlEngine>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QVariant>

#include <memory>
#include <optional>

class AppContainer;
namespace chartsheet {
struct Sheet;
}

// A chart screen's way out of the app: the chart as an image or a PDF, on a printer, and the
// name and folder a save dialog proposes. Files are written on a worker thread (a PDF of many
// charts takes a while) and `finished` tells the screen how it went; `busy` holds meanwhile.
// The last folder a chart went to is kept in the preferences ("exportFolder").
class ChartExporter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // What is under way, for the screen's pending message ("正在导出PDF…").
    Q_PROPERTY(QString busyText READ busyText NOTIFY busyChanged)

public:
    explicit ChartExporter(AppContainer *container, QObject *parent = nullptr);
    ~ChartExporter() override;
    static ChartExporter *create(QQmlEngine *, QJSEngine *);

    bool busy() const { return !m_busyText.isEmpty(); }
    QString busyText() const { return m_busyText; }

    // "<name or question> <yyyy-MM-dd>.<extension>": the text shortened to 40 characters, the
    // characters no file name may hold replaced by "_", the kind's label when it is empty,
    // the date of the chart's moment when it has one.
    static QString proposedFileName(const AnyRecord &record, const QString &extension);
    Q_INVOKABLE QString proposedFileName(const QVariant &record, const QString &extension) const;
    // The proposed name in the last export folder (else the download folder, else home).
    Q_INVOKABLE QUrl proposedFile(const QVariant &record, const QString &extension) const;
    Q_INVOKABLE QString lastFolder() const;
    // For several records: one record's own name, else "<kind> <N>条 <today>", in the last
    // export folder.
    Q_INVOKABLE QUrl proposedBatchFile(const QVariantList &records, const QString &extension) const;

    // Writes the chart of `record` as a PNG (2 device pixels a pixel), light or dark.
    Q_INVOKABLE void exportImage(const QVariant &record, const QUrl &file, bool dark);
    // Writes one A4 page a chart.
    Q_INVOKABLE void exportPdf(const QVariantList &records, const QUrl &file);
    // Opens a written file in the system's viewer.
    Q_INVOKABLE bool openFile(const QUrl &file);

    // The printers the system knows, the default first; [] when there are none.
    Q_INVOKABLE QStringList printers() const;
    // A picture of the first page as printed, for the print dialog (a file URL; "" when the
    // record has no chart).
    Q_INVOKABLE QUrl pagePreview(const QVariant &record);
    Q_INVOKABLE void print(const QVariantList &records, const QString &printerName, int copies);

    // The record of a QML record value; nullopt for anything else.
    static std::optional<AnyRecord> recordOf(const QVariant &value);
    // The footer of every sheet: "Tessory <version>".
    static QString footer();

signals:
    void busyChanged();
    // An export or print ended: `message` is what the screen says ("已导出…" or
    // "导出失败：<reason>"); `file` is the written file when there is one to open.
    void finished(bool ok, const QString &message, const QUrl &file);

private:
    void start(const QString &busyText);
    void end(bool ok, const QString &message, const QUrl &file);
    void rememberFolder(const QString &folder);
    QList<chartsheet::Sheet> sheetsOf(const QVariantList &records, QString *error) const;

    AppContainer *m_container;
    QString m_busyText;
    std::unique_ptr<QTemporaryDir> m_previewDir;
    int m_previews = 0;
};
