#pragma once

#include <QHash>
#include <QJSValue>
#include <QObject>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>

#include <memory>

class QSemaphore;

class AppContainer;
namespace excelexport {
struct ExportRecords;
}

// Files in and out of the app for the Mine tab and the import screen: the spreadsheet
// import, the template, the QR picture, and the whole-store backup and restore. Every
// operation answers with a text the screen shows ("" when there is nothing to say).
class DataExchange : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // True while a workbook is being read (off the UI thread).
    Q_PROPERTY(bool importing READ importing NOTIFY importingChanged)
    // True while a workbook is being written (off the UI thread).
    Q_PROPERTY(bool exporting READ exporting NOTIFY exportingChanged)

public:
    explicit DataExchange(AppContainer *container, QObject *parent = nullptr);
    static DataExchange *create(QQmlEngine *, QJSEngine *);

    // `_importExcel` after the file is chosen. The workbook is opened and parsed on a
    // worker thread, so a large one does not freeze the window; then, back on the UI
    // thread, `done` is called with {error} when the workbook cannot be read, else
    // {sheets: [{kind, imported, skipped, error}]} for each sheet present, in the order
    // hs1, hs2, hs3. The records of each sheet that did not fail go to its list's addList,
    // which stores them in one transaction and reports its own failures.
    Q_INVOKABLE void importExcel(const QUrl &file, const QJSValue &done);
    bool importing() const { return !m_importDone.isEmpty(); }
    // Tests hold the workbook reads started from now on before they begin, to watch the
    // screen while one is pending whatever the machine's speed; `false` lets them go.
    Q_INVOKABLE void holdImportsForTesting(bool hold);
    // The message of one sheet: success with its counts, or the failure with its reason.
    Q_INVOKABLE static QString sheetMessage(const QVariantMap &sheet);

    // The name an Excel export is offered under: "tessory-records-<today>.xlsx", today on
    // the China Standard Time clock.
    Q_INVOKABLE static QString excelExportFileName();
    // Every record of every kind to the workbook `target`, in the import's layout. The
    // records are read here and written on a worker thread; then `done` is called with
    // {ok, exported, message}: "已导出 N 条记录" or "导出失败：<reason>" (nothing is left at
    // `target` then).
    Q_INVOKABLE void exportExcel(const QUrl &target, const QJSValue &done);
    // The same for chosen records (a list's selection). Each item of `records` is a record
    // value (bazi, liuyao, qimen) or {kind, ids} (kind: a RecordKind or its name, ids: local
    // ids); only the kinds given get a sheet. An id no longer stored is left out.
    Q_INVOKABLE void exportRecords(const QUrl &target, const QVariantList &records, const QJSValue &done);
    bool exporting() const { return !m_exportDone.isEmpty(); }

    // Writes the resource `resource` (a qrc path) to `target`; "" or the failure.
    Q_INVOKABLE QString saveResource(const QString &resource, const QUrl &target);

    // Where a save dialog proposes to put a file called `name`: in `startFolder()`, or in
    // the download folder (then home) when that would be the store file in use.
    Q_INVOKABLE QUrl suggestedFile(const QString &name) const;
    // The folder a file chooser opens on: the last folder a file was chosen in during this
    // run while it still exists, else the user's download folder, else home.
    Q_INVOKABLE QString startFolder() const;
    // Remembers the folder of a chosen file (a local path or file URL) for `startFolder`.
    Q_INVOKABLE void rememberFolder(const QString &folder);

    // "<current store name>.vesk", the name a backup is offered under.
    Q_INVOKABLE QString backupFileName() const;
    // A consistent copy of the current store at `target`; "" or the failure.
    Q_INVOKABLE QString backupStoreFile(const QUrl &target);
    // Checks `chosen`, copies it into the documents directory as "<ms>.vesk", makes it
    // the current store and reopens: {ok, message}. A refused file changes nothing.
    Q_INVOKABLE QVariantMap importStoreFile(const QUrl &chosen);

signals:
    void importingChanged();
    void exportingChanged();

private:
    void finishImport(int id, const QVariantMap &result);
    void startExport(const QUrl &target, std::shared_ptr<excelexport::ExportRecords> records, const QJSValue &done);
    void finishExport(int id, const QVariantMap &result);
    void answerExport(QJSValue done, const QVariantMap &result);

    QString liveStorePath() const;

    AppContainer *m_container;
    QString m_lastFolder;
    int m_lastImport = 0;
    QHash<int, QJSValue> m_importDone; // the callbacks of the imports under way
    std::shared_ptr<QSemaphore> m_importHold; // set while tests hold the reads
    int m_lastExport = 0;
    QHash<int, QJSValue> m_exportDone; // the callbacks of the exports under way
};
