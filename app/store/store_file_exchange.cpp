#include "store/store_file_exchange.h"

#include "store/record_store.h"
#include "store/store_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <sqlite3.h>

namespace {

// Closes a connection however the function leaves.
struct Connection {
    sqlite3 *db = nullptr;
    ~Connection() { sqlite3_close_v2(db); }
    QString error() const { return db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("内存不足"); }
};

// Read-only and "immutable": SQLite then takes no locks and never looks for a journal to
// roll back, so checking a file cannot change it.
void openImmutable(Connection &c, const QString &path)
{
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded() + "?immutable=1";
    if (sqlite3_open_v2(uri.constData(), &c.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
        throw StoreError(QStringLiteral("无法打开数据库文件：%1").arg(c.error()));
}

void flushToDisk(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void renameOver(const QString &from, const QString &to)
{
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0) {
        QFile::remove(from);
        throw StoreError(QStringLiteral("无法写入 %1").arg(to));
    }
}

} // namespace

void backupStoreFile(const QString &storePath, const QString &targetPath)
{
    if (QFileInfo(storePath).absoluteFilePath() == QFileInfo(targetPath).absoluteFilePath())
        throw StoreError(QStringLiteral("备份文件不能覆盖正在使用的数据库"));
    const QString partial = targetPath + QStringLiteral(".part");
    QFile::remove(partial);
    {
        Connection source;
        Connection target;
        if (sqlite3_open_v2(QFile::encodeName(storePath).constData(), &source.db, SQLITE_OPEN_READONLY, nullptr)
            != SQLITE_OK)
            throw StoreError(QStringLiteral("无法打开数据库：%1").arg(source.error()));
        // A writer that is committing holds the file for milliseconds; wait rather than
        // fail. SQLite's own timeout sleeps ever longer and can keep missing the short
        // gaps between the commits of a busy writer, so poll every millisecond.
        sqlite3_busy_handler(
            source.db, [](void *, int tries) { return tries < 5000 ? (sqlite3_sleep(1), 1) : 0; }, nullptr);
        if (sqlite3_open_v2(QFile::encodeName(partial).constData(), &target.db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
            != SQLITE_OK)
            throw StoreError(QStringLiteral("无法创建备份文件：%1").arg(target.error()));
        // The partial file is renamed into place only when complete, so it needs no
        // journal of its own; it is flushed to disk once, before the rename.
        sqlite3_exec(target.db, "PRAGMA journal_mode = OFF; PRAGMA synchronous = OFF", nullptr, nullptr, nullptr);
        sqlite3_backup *backup = sqlite3_backup_init(target.db, "main", source.db, "main");
        if (!backup) {
            QFile::remove(partial);
            throw StoreError(QStringLiteral("备份失败：%1").arg(target.error()));
        }
        // One step copies every page under a single read lock: one committed state.
        const int rc = sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
        if (rc != SQLITE_DONE) {
            const QString why = rc == SQLITE_BUSY || rc == SQLITE_LOCKED ? QStringLiteral("数据库正忙，请稍后再试")
                                                                         : QString::fromUtf8(sqlite3_errstr(rc));
            target = {};
            QFile::remove(partial);
            throw StoreError(QStringLiteral("备份失败：%1").arg(why));
        }
    }
    QFile::remove(partial + QStringLiteral("-journal"));
    flushToDisk(partial);
    renameOver(partial, targetPath);
}

void quickCheckStoreFile(const QString &path)
{
    Connection c;
    openImmutable(c, path);
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(c.db, "PRAGMA quick_check", -1, &stmt, nullptr) != SQLITE_OK)
        throw StoreError(QStringLiteral("数据库文件已损坏：%1").arg(c.error()));
    QStringList problems;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
        problems.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 0))));
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE)
        throw StoreError(QStringLiteral("数据库文件已损坏：%1").arg(c.error()));
    if (problems != QStringList{QStringLiteral("ok")})
        throw StoreError(QStringLiteral("数据库文件已损坏：%1").arg(problems.mid(0, 3).join(QStringLiteral("；"))));
}

namespace {

// The checks name the file they read, which during a restore is the copy beside the
// store ("<ms>.vesk.importing"); the user knows only the file chosen. A message that
// still carries SQLite's or the system's English after that gets a Chinese one instead.
QString aboutChosen(const QString &message, const QString &checking, const QString &chosenPath, const QString &otherwise)
{
    const QString shown = QStringLiteral("“%1”").arg(QFileInfo(chosenPath).fileName());
    QString text = message;
    text.replace(QStringLiteral(" %1 ").arg(checking), shown);
    text.replace(checking, shown);
    static const QRegularExpression english(QStringLiteral("[A-Za-z]{2,}[ ,.:;][ ]?[A-Za-z]{2,}"));
    const QString withoutName = QString(text).remove(shown);
    return withoutName.contains(english) ? otherwise : text;
}

} // namespace

QString importStoreFile(const QString &chosenPath, const QString &documentsDir, qint64 nowMs)
{
    const QString name = QString::number(nowMs);
    const QString finalPath = QDir(documentsDir).filePath(name + QStringLiteral(".vesk"));
    const QString checking = finalPath + QStringLiteral(".importing");
    const QString shown = QStringLiteral("文件“%1”").arg(QFileInfo(chosenPath).fileName());
    if (QFileInfo::exists(finalPath))
        throw StoreError(QStringLiteral("同名的数据库文件已存在，请稍后再试"));
    if (!QFileInfo(chosenPath).isFile())
        throw StoreError(QStringLiteral("%1不存在或不是文件").arg(shown));
    QFile::remove(checking);
    if (!QFile::copy(chosenPath, checking)) {
        QFile::remove(checking);
        throw StoreError(QStringLiteral("无法读取%1").arg(shown));
    }
    auto discard = [&] {
        QFile::remove(checking);
        QFile::remove(checking + QStringLiteral("-journal"));
    };
    // The copy is what will be used, so the copy is what is checked: the header (not
    // SQLite, another program's, a newer schema), every page, then the store's own
    // open (tables, conversion from older schema versions).
    try {
        RecordStore::checkFileHeader(checking);
    } catch (const StoreError &e) {
        discard();
        throw StoreError(aboutChosen(e.message(), checking, chosenPath, QStringLiteral("无法读取%1").arg(shown)));
    }
    try {
        quickCheckStoreFile(checking);
    } catch (const StoreError &) {
        discard();
        throw StoreError(QStringLiteral("%1已损坏，无法导入").arg(shown));
    }
    try {
        RecordStore::open(checking).reset();
    } catch (const StoreError &e) {
        discard();
        throw StoreError(aboutChosen(e.message(), checking, chosenPath,
                                     QStringLiteral("%1无法作为本应用的数据库打开，可能已损坏").arg(shown)));
    } catch (...) {
        discard();
        throw;
    }
    QFile::remove(checking + QStringLiteral("-journal"));
    renameOver(checking, finalPath);
    return name;
}
