#pragma once

#include "store/record_store.h"

#include <QObject>
#include <QSettings>

#include <memory>

// The store name: the preference "dbname" when `documentsDir` holds "<dbname>.vesk",
// else "default". The preference itself is never changed here.
QString getCurrentDBName(const QString &documentsDir, const QSettings &preferences);

// The cached store handle (`recordStore`): opened on first use, kept until invalidated,
// then opened again by name. A failure to open is cached the same way, so every holder
// sees the same reason until the next invalidation.
//
// Everything that shows records listens to `recordsChanged` alone: the handle passes on
// each committed transaction of the store it opened, whoever wrote it, and names every
// kind when the store is dropped (another file, a restored backup).
class RecordStoreHandle : public QObject {
    Q_OBJECT

public:
    explicit RecordStoreHandle(QObject *parent = nullptr);

    // Overrides the platform's documents directory (tests, the screenshot tool); an empty
    // path goes back to the platform's. Invalidates the handle.
    void setDocumentsDirectory(const QString &path);
    QString documentsDirectory() const;
    // Reads preferences from this INI file instead of the user's settings (tests).
    // Invalidates the handle.
    void setPreferencesFile(const QString &path);
    std::unique_ptr<QSettings> preferences() const;
    QString preferencesFile() const { return m_preferencesFile; }

    QString currentDBName() const;

    // The open store; throws StoreError when it cannot be opened.
    std::shared_ptr<RecordStore> get();
    // The failure of the last open, empty when open or not tried.
    QString failure() const { return m_failure; }
    bool isOpen() const { return m_store != nullptr; }

    // The way out of a store file that cannot be opened: creates a new, empty store next
    // to it (the current name followed by "-1", "-2", … whichever is free), makes it the
    // preference "dbname" and re-opens. The old file is left as it is. Gives the new
    // name; throws StoreError when the new file cannot be created either.
    QString startNewStore();

    // Makes the store file "<name>.vesk" of the documents directory the current one (the
    // preference "dbname") and re-opens: a restored backup, a new store.
    void switchTo(const QString &name);

    // Drops the handle; the next use opens the store again. Every holder built on it
    // is told through `invalidated` and recomputes; then `recordsChanged` names every kind.
    void invalidate();

signals:
    void invalidated();
    // Records of these kinds changed (once each, in kAllRecordKinds order): one emission
    // per committed transaction of the open store, right after its commit and on this
    // handle's thread, or all kinds after `invalidate`. Never for a rolled-back write.
    void recordsChanged(const QList<RecordKind> &kinds);

private:
    QString m_documentsOverride;
    QString m_preferencesFile;
    std::shared_ptr<RecordStore> m_store;
    QString m_failure;
    bool m_tried = false;
};
