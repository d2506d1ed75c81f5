/*
 * Backs up record stores and restores them, then compares the result with the source through raw
 * SQLite rows, file hashes, directory listings and record counts. A test usually fills m_store,
 * has backupStoreFile copy it into m_tmp, may damage that copy, and passes it to importStoreFile,
 * which adds a store to m_docs or throws StoreError. The init slot must run before each test
 * function or data row, because it sets m_docs and m_store to a fresh directory. Two tests take
 * their backups while a helper process is writing to the same store, and kill that process at the
 * end.
 */
#include "../store/store_test_support.h"

#include "store/record_store.h"
#include "store/store_file_exchange.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>

using namespace storetest;

namespace {

// Every stored value of every table, read straight from SQLite: type and bytes.
QList<QStringList> rawRows(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    QList<QStringList> rows;
    for (const char *table : {"Bazi", "Liuyao", "Qimen", "Setting"}) {
        sqlite3_stmt *stmt = nullptr;
        sqlite3_prepare_v2(db, QByteArray("SELECT * FROM ").append(table).append(" ORDER BY id").constData(), -1,
                           &stmt, nullptr);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            QStringList row{QString::fromLatin1(table)};
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                // The type is read before the blob, because asking SQLite for a number as a blob
                // converts it and leaves the type undefined. With the type in front, integer 1
                // gives "1:31" and text "1" gives "3:31", so a changed storage class shows even
                // when the bytes agree.
                const int type = sqlite3_column_type(stmt, c);
                const QByteArray bytes(static_cast<const char *>(sqlite3_column_blob(stmt, c)), sqlite3_column_bytes(stmt, c));
                row.append(QString::number(type) + u':' + QString::fromLatin1(bytes.toHex()));
            }
            rows.append(row);
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return rows;
}

// Runs SQL on a file behind the store's back. SQLITE_OPEN_CREATE lets the same helper make the
// foreign database from nothing and alter an existing backup.
void execSql(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QCOMPARE(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Gives the message of a StoreError, or a null string when the action succeeds, so a later
// contains() check fails if nothing was refused. Exceptions of other types pass through to the
// test.
QString errorOf(const std::function<void()> &action)
{
    try {
        action();
    } catch (const StoreError &e) {
        return e.message();
    }
    return {};
}

// A record of each kind with every field filled, odd values included.
QCoro::Task<void> fillStore(RecordStore &store, int extraBazi)
{
    // Everything goes into one write transaction: 1 + extraBazi Bazi records and one each of
    // Liuyao, Qimen and Setting. The row counts in the tests follow from this, so a record added
    // here changes them.
    co_await store.write([=](WriteTxn &txn) -> QCoro::Task<void> {
        BaziFields b;
        // QStringLiteral takes its length from the literal, so the text after the U+0000 is part
        // of the name. Code that treats the name as a C string would lose the last character.
        b.name = QStringLiteral("张三\u0000尾");
        b.gender = 0;
        b.date = WallClock(1990, 5, 20, 8, 30, 12);
        b.isLunar = true;
        b.isSolar = true;
        b.region = QStringLiteral("广东省 广州市 天河区");
        b.longitude = 113.361234567891;
        b.summary = QStringLiteral("多行\n备注 😀");
        // The empty middle tag must survive; a format that joins tags and drops empty parts would
        // turn three into two.
        b.tags = QStringList{"a", "", "标签"};
        b.createdAt = at("2024-02-04T16:26:53.999");
        b.siZhu = QStringLiteral("庚午 辛巳 庚辰 庚辰");
        b.objectId = QStringLiteral("abc123");
        b.updatedAt = at("2024-02-05T00:00:00");
        txn.put(Bazi(b));
        for (int i = 0; i < extraBazi; ++i)
            txn.put(bazi(QStringLiteral("甲%1").arg(i), at("2024-01-01T00:00:00").addSecs(i)));
        LiuyaoFields l;
        l.ganZhiDate = QStringLiteral("寅-甲子");
        l.question = QStringLiteral("问事");
        l.zhuaGua = QStringLiteral("乾为天");
        l.bianGua = QStringLiteral("天风姤");
        l.yaoList = {YaoType::laoyang, YaoType::shaoyang, YaoType::shaoyin, YaoType::laoyin, YaoType::shaoyang,
                     YaoType::shaoyin};
        l.tags = QStringList{"x"};
        l.createdAt = at("2024-03-01T12:00:00");
        txn.put(Liuyao(l));
        QimenFields q;
        q.date = WallClock(2024, 3, 15, 14, 20);
        q.randomDate = WallClock(1999, 12, 31, 23, 59, 59);
        q.question = QStringLiteral("项目");
        q.createdAt = at("2024-03-15T14:21:00");
        txn.put(Qimen(q));
        Setting theme;
        theme.key = QStringLiteral("theme");
        theme.intValue = 2;
        txn.put(theme);
        co_return;
    });
}

} // namespace

class TestStoreFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_tmp;
    QString m_docs;
    QString m_store;

    // Hidden files are listed too, so a working copy left behind by a failed import would show up.
    QStringList docsListing() const { return QDir(m_docs).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

private slots:
    void init()
    {
        // m_tmp lives as long as the test object, so a random subdirectory keeps one run's stores
        // out of the next one's listing.
        m_docs = m_tmp.filePath(QString::number(QRandomGenerator::global()->generate()));
        QDir().mkpath(m_docs);
        m_store = QDir(m_docs).filePath("default.vesk");
    }

    void backupThenRestoreKeepsEveryByte()
    {
        auto store = RecordStore::open(m_store);
        QVERIFY(!run(fillStore(*store, 3)));
        // The backup lies in m_tmp, outside m_docs, and so does not appear in docsListing(). The
        // store is still open while it is copied.
        const QString backup = m_tmp.filePath("backup.vesk");
        backupStoreFile(m_store, backup);
        const QString before = fileHash(backup);

        const QString name = importStoreFile(backup, m_docs, 1'734'000'000'123);
        QCOMPARE(name, QString("1734000000123"));
        const QString restored = QDir(m_docs).filePath("1734000000123.vesk");
        // The filter leaves out files that SQLite may keep beside an open database and compares
        // just the stores.
        QCOMPARE(docsListing().filter(QRegularExpression("\\.vesk$")), QStringList({"1734000000123.vesk", "default.vesk"}));
        QCOMPARE(fileHash(backup), before); // the chosen file is left as it was

        const auto rows = rawRows(m_store);
        // Four Bazi (one odd, three extra) plus one Liuyao, one Qimen and one Setting make 7.
        // Without this count, two empty lists would also compare equal.
        QCOMPARE(rows.size(), 7);
        QCOMPARE(rawRows(restored), rows);
        auto reopened = RecordStore::open(restored);
        const auto b = reopened->findAll<Bazi>().first();
        QCOMPARE(b.fields().name, std::optional<QString>(QStringLiteral("张三\u0000尾")));
        QCOMPARE(b.fields().longitude, std::optional<double>(113.361234567891));
        QCOMPARE(reopened->count<Bazi>(), 4);
    }

    void backupRefusesToOverwriteTheStore()
    {
        // Opening creates the file, and reset() lets go of the store, so there is something on
        // disk to hash.
        RecordStore::open(m_store).reset();
        const QString hash = fileHash(m_store);
        QVERIFY(errorOf([&] { backupStoreFile(m_store, m_store); }).contains("不能覆盖"));
        QCOMPARE(fileHash(m_store), hash);
    }

    void badFilesAreRefusedWithNothingChanged_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("random bytes") << "random" << "不是本应用的数据库";
        QTest::newRow("empty file") << "empty" << "空文件";
        QTest::newRow("foreign sqlite") << "foreign" << "其他程序的数据库";
        QTest::newRow("newer schema") << "newer" << "更新版本";
        QTest::newRow("missing table") << "no-table" << "缺少数据表";
        QTest::newRow("truncated backup") << "truncated" << "损坏";
        QTest::newRow("flipped page bytes") << "flipped" << "损坏";
        QTest::newRow("gone before the restore") << "missing" << "不存在";
    }

    void badFilesAreRefusedWithNothingChanged()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        {
            // The inner block closes the store before its file is copied and hashed. The 2000
            // extra records make the file large enough for the cut and the overwrite below to hit
            // record pages.
            auto store = RecordStore::open(m_store);
            QVERIFY(!run(fillStore(*store, 2000)));
        }
        const QString chosen = m_tmp.filePath(kind + ".vesk");
        QFile::remove(chosen);
        if (kind == "random") {
            QFile f(chosen);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QByteArray bytes(64 * 1024, Qt::Uninitialized);
            // The fixed seed gives the same bytes on every run. fillRange counts in 32-bit words,
            // so 65536 bytes are 16384 words.
            QRandomGenerator(3).fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
            f.write(bytes);
        } else if (kind == "empty") {
            QFile f(chosen);
            // Opening for writing is enough to create the file, which stays at zero bytes.
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == "missing") {
            // chosen, then moved away before it was read
        } else if (kind == "foreign") {
            execSql(chosen, "CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes VALUES (1, 'x')");
        } else {
            backupStoreFile(m_store, chosen);
            if (kind == "newer") {
                // One above kSchemaVersion is the smallest version that counts as newer.
                execSql(chosen, QByteArray("PRAGMA user_version = ").append(QByteArray::number(RecordStore::kSchemaVersion + 1)).constData());
            } else if (kind == "no-table") {
                execSql(chosen, "DROP TABLE Qimen");
            } else {
                QFile f(chosen);
                // ReadWrite keeps the content; WriteOnly would empty the file before it could be
                // damaged.
                QVERIFY(f.open(QIODevice::ReadWrite));
                if (kind == "truncated") {
                    // The multiplication comes first, since 6 / 10 alone is 0 in integers. A file
                    // of 100000 bytes is cut to 60000.
                    f.resize(f.size() * 6 / 10);
                } else {
                    // Garbage in the middle of the file, where record pages lie.
                    f.seek(f.size() / 2);
                    f.write(QByteArray(4096, '\x5a'));
                }
            }
        }
        // These are taken after the damage and before the import, so any difference later comes
        // from the import itself.
        const QString storeHash = fileHash(m_store);
        const QString chosenHash = fileHash(chosen);
        const QStringList listing = docsListing();

        const QString error = errorOf([&] { importStoreFile(chosen, m_docs, 1'734'000'000'000); });
        QVERIFY2(error.contains(message), qPrintable(error));
        // The refusal names the file the user chose, never the copy being checked, and
        // says the rest in Chinese (no SQLite or system English).
        QVERIFY2(error.contains(QStringLiteral("“%1.vesk”").arg(kind)), qPrintable(error));
        QVERIFY2(!error.contains(m_docs) && !error.contains(".importing"), qPrintable(error));
        // Two Latin words in a row count as English. The file name is removed first because
        // "random.vesk" would match the pattern by itself.
        QVERIFY2(!QString(error).remove(kind + ".vesk").contains(QRegularExpression("[A-Za-z]{2,}[ ,.:;]+[A-Za-z]{2,}")),
                 qPrintable(error));
        QCOMPARE(fileHash(m_store), storeHash);
        QCOMPARE(fileHash(chosen), chosenHash);
        QCOMPARE(docsListing(), listing);
        QCOMPARE(RecordStore::open(m_store)->count<Bazi>(), 2001);
    }

    // Another process holds a write transaction open: the backup has what was committed.
    void backupDuringAnOpenTransaction()
    {
        QProcess writer;
        writer.start(STORE_WRITER_HELPER, {m_store});
        // The helper prints READY inside its second transaction, so by now its first 10 records
        // are committed and 50 more are pending.
        QVERIFY(writer.waitForReadyRead(10'000));
        QVERIFY(writer.readAll().contains("READY"));
        const QString backup = m_tmp.filePath("open_txn.vesk");
        backupStoreFile(m_store, backup);
        writer.kill();
        writer.waitForFinished();
        const QString name = importStoreFile(backup, m_docs, 1'790'000'000'000);
        // 10 means the pending records stayed out; 60 would mean uncommitted data had been copied.
        QCOMPARE(RecordStore::open(QDir(m_docs).filePath(name + ".vesk"))->count<Bazi>(), 10);
    }

    // Another process writes transactions of exactly 100 records back to back; every
    // backup taken meanwhile must pass the restore check and hold whole transactions.
    void backupDuringWritesHoldsCommittedState()
    {
        RecordStore::open(m_store).reset();
        QProcess writer;
        writer.start(STORE_CRASH_HELPER, {m_store, "loop"});
        QVERIFY(writer.waitForStarted());
        QVERIFY(writer.waitForReadyRead(10'000));
        QVERIFY(writer.readAll().contains("READY"));
        // Starting at -1 lets the first backup hold 0 records.
        qint64 lastCount = -1;
        for (int i = 0; i < 6; ++i) {
            QTest::qWait(150);
            const QString backup = m_tmp.filePath(QStringLiteral("live%1.vesk").arg(i));
            backupStoreFile(m_store, backup);
            // The store is named after the time passed in, so adding i gives each round its own
            // name.
            const QString name = importStoreFile(backup, m_docs, 1'800'000'000'000 + i);
            const auto copy = RecordStore::open(QDir(m_docs).filePath(name + ".vesk"));
            const qint64 count = copy->count<Bazi>();
            // 300 passes, while 350 would mean that half a transaction was copied.
            QCOMPARE(count % 100, 0);
            QVERIFY(count >= lastCount);
            lastCount = count;
        }
        writer.kill();
        writer.waitForFinished();
        // Zero is also a multiple of 100, so without this the loop could pass on empty backups
        // alone.
        QVERIFY(lastCount > 0);
    }
};

QTEST_GUILESS_MAIN(TestStoreFile)
#include "tst_store_file.moc"
