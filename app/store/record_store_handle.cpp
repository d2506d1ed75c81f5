/*
 * Resolves which store file is current, opens it on first use and hands the same RecordStore to
 * later callers. The name comes from the "dbname" preference and the folder from the documents
 * directory. Changing either ends in invalidate(), which forgets the open store or the remembered
 * failure, so the next get() works out the path afresh.
 */
#include "store/record_store_handle.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
const QString kDefaultName = QStringLiteral("default");
const QString kExtension = QStringLiteral(".vesk");
} // namespace

QString getCurrentDBName(const QString &documentsDir, const QSettings &preferences)
{
    const QString name = preferences.value(QStringLiteral("dbname")).toString();
    // A name with a path separator would reach outside the documents directory.
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\'))
        return kDefaultName;
    // A remembered name counts only while its file exists; the default name needs no such check,
    // as RecordStore::open creates a missing file.
    if (QFileInfo(QDir(documentsDir).filePath(name + kExtension)).isFile())
        return name;
    return kDefaultName;
}

RecordStoreHandle::RecordStoreHandle(QObject *parent) : QObject(parent) {}

void RecordStoreHandle::setDocumentsDirectory(const QString &path)
{
    m_documentsOverride = path;
    invalidate();
}

QString RecordStoreHandle::documentsDirectory() const
{
    if (!m_documentsOverride.isEmpty())
        return m_documentsOverride;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void RecordStoreHandle::setPreferencesFile(const QString &path)
{
    m_preferencesFile = path;
    invalidate();
}

std::unique_ptr<QSettings> RecordStoreHandle::preferences() const
{
    if (!m_preferencesFile.isEmpty())
        return std::make_unique<QSettings>(m_preferencesFile, QSettings::IniFormat);
    return std::make_unique<QSettings>();
}

QString RecordStoreHandle::currentDBName() const
{
    return getCurrentDBName(documentsDirectory(), *preferences());
}

std::shared_ptr<RecordStore> RecordStoreHandle::get()
{
    if (m_store)
        return m_store;
    // A failed open is not retried: the same message is thrown again until invalidate() clears
    // m_tried.
    if (m_tried)
        throw StoreError(m_failure);
    m_tried = true;
    const QString path = QDir(documentsDirectory()).filePath(currentDBName() + kExtension);
    try {
        m_store = RecordStore::open(path);
        m_failure.clear();
        // A transaction still running on a dropped store (invalidated meanwhile) commits to
        // a file no holder shows any more: only the open store's changes are passed on.
        connect(m_store.get(), &RecordStore::committed, this, [this, store = m_store.get()](const QList<RecordKind> &kinds) {
            // Compares a raw pointer, since capturing the shared_ptr would keep the store alive
            // through its own connection.
            if (m_store.get() == store)
                emit recordsChanged(kinds);
        });
    } catch (const StoreError &error) {
        m_failure = error.message();
        qCWarning(lcStore).noquote() << "打开数据库失败:" << m_failure;
        throw;
    }
    return m_store;
}

QString RecordStoreHandle::startNewStore()
{
    const QDir dir(documentsDirectory());
    const QString base = currentDBName();
    QString name;
    // The suffix goes on the full current name: "default" gives "default-1", or "default-2" if
    // that exists, and from "default-2" the next is "default-2-1".
    for (int n = 1;; ++n) {
        name = base + u'-' + QString::number(n);
        if (!QFileInfo::exists(dir.filePath(name + kExtension)))
            break;
    }
    RecordStore::open(dir.filePath(name + kExtension)); // creates the file; closed again at once
    // Comes after the open, so a failed creation throws with the preference unchanged.
    switchTo(name);
    return name;
}

void RecordStoreHandle::switchTo(const QString &name)
{
    std::unique_ptr<QSettings> settings = preferences();
    settings->setValue(QStringLiteral("dbname"), name);
    // Written out before invalidate(), whose listeners may call get() at once and read the name
    // through another QSettings.
    settings->sync();
    invalidate();
}

void RecordStoreHandle::invalidate()
{
    // All state is reset before the signals, so a slot calling get() cannot receive the old store.
    m_store.reset();
    m_failure.clear();
    m_tried = false;
    emit invalidated();
    // Another file may now be current, so every kind is reported as changed.
    emit recordsChanged(QList<RecordKind>(kAllRecordKinds.begin(), kAllRecordKinds.end()));
}
