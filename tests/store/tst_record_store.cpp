// The store file: opening and naming, refusing foreign and newer files untouched, the
// operations and query conditions, the write queue, a writer killed mid-transaction, and
// the handle's report of the kinds each committed write changed.
#include "service/excel_import/excel_import.h"
#include "store/record_store_handle.h"
#include "store/sqlite_statement.h"
#include "store/store_file_exchange.h"
#include "store_test_support.h"
#include "bazi_hour_unknown.h"

#include <QCoro/QCoroTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QtTest>

#include <ctime>

#include <csignal>
#include <sqlite3.h>

using namespace storetest;
using namespace Qt::Literals::StringLiterals;

namespace {

// Runs one SQL statement on a file with plain SQLite, outside the store.
QString rawExec(const QString &path, const QString &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    QString result;
    char *error = nullptr;
    sqlite3_exec(
        db, sql.toUtf8().constData(),
        [](void *out, int n, char **values, char **) {
            auto *text = static_cast<QString *>(out);
            for (int i = 0; i < n; ++i)
                text->append(QString::fromUtf8(values[i] ? values[i] : "NULL")).append(u'|');
            return 0;
        },
        &result, &error);
    if (error) {
        result = u"ERROR "_s + QString::fromUtf8(error);
        sqlite3_free(error);
    }
    sqlite3_close(db);
    return result;
}

QCoro::Task<void> putBazi(RecordStore &store, QList<Bazi> records, QList<qint64> *ids)
{
    co_await store.write([&](WriteTxn &txn) -> QCoro::Task<void> {
        *ids = txn.putAll(records);
        co_return;
    });
}

QList<qint64> put(RecordStore &store, const QList<Bazi> &records)
{
    QList<qint64> ids;
    const std::exception_ptr error = run(putBazi(store, records, &ids));
    if (error)
        qWarning() << describeError(error);
    return ids;
}

// A file of schema version 3: the current one without the search indexes and their triggers.
const QString kDropSearchIndexes = [] {
    QString sql;
    for (const char *kind : {"Bazi", "Liuyao", "Qimen"}) {
        sql += u"DROP TRIGGER %1_search_insert; DROP TRIGGER %1_search_delete; DROP TRIGGER %1_search_update; "
               "DROP TABLE %1_search; "_s.arg(QLatin1StringView(kind));
    }
    return sql + u"PRAGMA user_version = 3"_s;
}();

// Empty when every search index holds exactly the rows of its table, else SQLite's complaint.
QString searchIndexProblems(const QString &file)
{
    QString problems;
    for (const char *kind : {"Bazi", "Liuyao", "Qimen"})
        problems += rawExec(file, u"INSERT INTO %1_search(%1_search, rank) VALUES ('integrity-check', 1)"_s.arg(QLatin1StringView(kind)));
    return problems;
}

// What a search must find, worked out here from the records themselves: those of which
// one search field, or one tag, holds the text as a case-sensitive substring.
struct SearchTexts {
    QString label; // name or question
    QStringList fields;
    QStringList tags;
};

SearchTexts searchTexts(const BaziFields &f)
{
    return {f.name.value_or(QString()), {f.siZhu.value_or(QString()), f.name.value_or(QString())}, f.tags.value_or(QStringList())};
}

SearchTexts searchTexts(const LiuyaoFields &f)
{
    return {f.question, {f.zhuaGua, f.bianGua.value_or(QString()), f.question}, f.tags.value_or(QStringList())};
}

SearchTexts searchTexts(const QimenFields &f)
{
    return {f.question.value_or(QString()), {f.question.value_or(QString())}, f.tags.value_or(QStringList())};
}

template<typename Record>
void collect(RecordStore &store, const Condition &where, const QString *text, QStringList &out)
{
    for (const Record &record : store.findAll<Record>({where, {SortKey{u"id"_s, false}}, {}})) {
        const SearchTexts t = searchTexts(record.fields());
        const auto holds = [text](const QString &field) { return field.contains(*text, Qt::CaseSensitive); };
        if (!text || std::any_of(t.fields.cbegin(), t.fields.cend(), holds) || std::any_of(t.tags.cbegin(), t.tags.cend(), holds))
            out.append(t.label);
    }
}

// The names or questions of the records `where` finds, by id; with `text`, of those of
// them that hold it.
QStringList labels(RecordStore &store, const QString &kind, const Condition &where, const QString *text = nullptr)
{
    QStringList out;
    if (kind == u"bazi")
        collect<Bazi>(store, where, text, out);
    else if (kind == u"liuyao")
        collect<Liuyao>(store, where, text, out);
    else
        collect<Qimen>(store, where, text, out);
    return out;
}

// Whether a rollback journal is hot: it starts with SQLite's journal magic. Under
// journal_mode=PERSIST the file stays between transactions, but every commit or rollback
// overwrites its header with zeros, so only a transaction cut off mid-way leaves the magic.
bool hotJournal(const QString &journal)
{
    static const QByteArray magic = QByteArray::fromHex("d9d505f920a163d7");
    QFile f(journal);
    return f.open(QIODevice::ReadOnly) && f.read(magic.size()) == magic;
}

} // namespace

class TestRecordStore : public QObject {
    Q_OBJECT

private slots:
    void init();

    void freshInstallOpensDefault();
    void dbnamePicksItsFile();
    void foreignFileIsRefusedUntouched_data();
    void foreignFileIsRefusedUntouched();
    void newerVersionIsRefusedUntouched();
    void versionOneFileIsUpgraded();
    void versionTwoFileGainsThePendingTable();
    void versionThreeFileGainsTheSearchIndexes();
    void versionFourFileGainsHourUnknown();
    void refusedBindIsAnError();

    void autoIdsAndReplace();
    void putAllKeepsInputOrder();
    void settingKeyReplaces();
    void removeAndClear();
    void roundTripKeepsEveryField();
    void readBackDefaults();

    void conditions_data();
    void conditions();
    void searchFindsWhatTheFieldsHold_data();
    void searchFindsWhatTheFieldsHold();
    void sortAbsentDatesLast();
    void unknownColumnFails();

    void writesRunOneAtATimeInOrder();
    void failingActionRollsBack();
    void waitForGivesTheResultOrTheError();
    void lockedStoreRefusesTheWrite();

    void killedWriterLeavesAllOrNothing_data();
    void killedWriterLeavesAllOrNothing();

    void commitsNameTheChangedKinds_data();
    void commitsNameTheChangedKinds();
    void droppedStoreReportsNothing();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString path(const QString &name) const { return m_dir->filePath(name); }
};

void TestRecordStore::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestRecordStore::versionOneFileIsUpgraded()
{
    // tests/data/store/v1-shanghai.vesk: moments as instants, written on a Shanghai machine.
    const QString file = path(u"old.vesk"_s);
    QVERIFY(QFile::copy(QStringLiteral(TESSORY_TESTDATA_DIR "/store/v1-shanghai.vesk"), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    const QByteArray zone = qgetenv("TZ");
    const auto restore = qScopeGuard([zone] {
        qputenv("TZ", zone);
        tzset();
    });
    // The upgrade reads the old instants in the zone of the machine that wrote them.
    qputenv("TZ", "Asia/Shanghai");
    tzset();
    RecordStore::open(file);
    QCOMPARE(rawExec(file, u"PRAGMA user_version"_s), QString::number(RecordStore::kSchemaVersion) + u'|');
    QCOMPARE(rawExec(file, u"SELECT type FROM pragma_table_info('Qimen') WHERE name IN ('date', 'randomDate')"_s),
             u"TEXT|TEXT|"_s);
    QCOMPARE(rawExec(file, u"SELECT count(*) FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL"_s), u"21|"_s);
    QCOMPARE(rawExec(file, u"SELECT count(*) FROM sqlite_master WHERE name LIKE '%_v1'"_s), u"0|"_s);

    // Whatever zone reads it afterwards, the moments are the ones entered.
    qputenv("TZ", "America/New_York");
    tzset();
    const auto store = RecordStore::open(file);
    const QList<Bazi> charts = store->findAll<Bazi>({Condition(), {SortKey{u"id"_s, false}}, {}});
    QCOMPARE(charts.size(), 4);
    QCOMPARE(charts[0].date(), std::optional(clock("1988-06-01 10:00:00"))); // summer time, UTC+9 then
    QCOMPARE(charts[1].date(), std::optional(clock("2024-01-16 10:00:00")));
    QCOMPARE(charts[2].date(), std::nullopt);
    QCOMPARE(charts[3].date(), std::optional(clock("1900-06-01 12:00:00"))); // local mean time then
    // everything else is carried over as it was
    QCOMPARE(charts[0].createdAt(), at("2025-01-01T09:00:00"));
    QCOMPARE(charts[0].tags(), std::optional(QStringList{u"甲"_s}));
    QCOMPARE(charts[1].siZhu(), std::optional(u"癸卯 乙丑 己卯 己巳"_s));
    QCOMPARE(charts[1].region(), std::optional(u"北京市 北京市 东城区"_s));
    QCOMPARE(charts[1].longitude(), std::optional(116.41));
    QCOMPARE(charts[1].objectId(), std::optional(u"pb123"_s));
    QCOMPARE(charts[1].updatedAt(), std::optional(at("2025-01-03T09:00:00")));
    QVERIFY(charts[1].isLunar() && charts[1].isSolar() && charts[1].gender() == 0);
    const QList<Liuyao> divinations = store->findAll<Liuyao>({Condition(), {SortKey{u"id"_s, false}}, {}});
    QCOMPARE(divinations.size(), 2);
    QCOMPARE(divinations[0].fields().date, std::optional(clock("2024-03-03 12:00:00")));
    QCOMPARE(divinations[0].fields().yaoList.size(), 6);
    QCOMPARE(divinations[1].fields().date, std::nullopt);
    QCOMPARE(divinations[1].fields().ganZhiDate, std::optional(u"丙寅-甲子"_s));
    const auto chart = store->findFirst<Qimen>();
    QVERIFY(chart);
    QCOMPARE(chart->date(), std::optional(clock("2024-05-01 12:30:00")));
    QCOMPARE(chart->randomDate(), std::optional(clock("1991-07-01 08:00:00")));
    QCOMPARE(store->findFirst<Setting>()->intValue, std::optional<qint64>(2));
    // the search index was built from the old rows
    QCOMPARE(store->count<Bazi>(Condition::search(u"乙丑 己"_s)), 1);
    QCOMPARE(rawExec(file, u"INSERT INTO Bazi_search(Bazi_search, rank) VALUES ('integrity-check', 1)"_s), QString());
    // and the upgraded file takes new records
    QCOMPARE(put(*store, {bazi(u"新"_s, at("2025-02-01T00:00:00"), {}, clock("1988-04-17 02:30:00"))}).size(), 1);
    QCOMPARE(store->count<Bazi>(Condition::between(u"date"_s, QVariant::fromValue(clock("1988-04-17 00:00:00")),
                                                   QVariant::fromValue(clock("1988-06-01 10:00:00")))),
             2);
}

void TestRecordStore::versionTwoFileGainsThePendingTable()
{
    // A version-2 file is the current one without the table of pending cloud writes.
    const QString file = path(u"two.vesk"_s);
    QCOMPARE(put(*RecordStore::open(file), {bazi(u"旧"_s, at("2025-02-01T00:00:00"))}).size(), 1);
    QCOMPARE(rawExec(file, kDropSearchIndexes + u"; DROP TABLE CloudPending; PRAGMA user_version = 2"_s), QString());

    const auto store = RecordStore::open(file);
    QCOMPARE(rawExec(file, u"PRAGMA user_version"_s), QString::number(RecordStore::kSchemaVersion) + u'|');
    QCOMPARE(store->findAll<Bazi>().size(), 1);
    CloudPending mark{kAutoId, u"bazi"_s, 1, u"abc"_s, u"u1"_s};
    QVERIFY(!run(store->write([&](WriteTxn &txn) -> QCoro::Task<void> {
        txn.put(mark);
        co_return;
    })));
    mark.id = 1;
    QCOMPARE(store->findAll<CloudPending>(), QList<CloudPending>{mark});
    // A record has one change mark: a second one replaces the first.
    QVERIFY(!run(store->write([&](WriteTxn &txn) -> QCoro::Task<void> {
        txn.put(CloudPending{kAutoId, u"bazi"_s, 1, u"def"_s, u"u1"_s});
        co_return;
    })));
    QCOMPARE(store->findAll<CloudPending>().value(0).objectId, u"def"_s);
    QCOMPARE(store->count<CloudPending>(), 1);

    // A current-version file without the table is damaged, not silently repaired.
    QCOMPARE(rawExec(file, u"DROP TABLE CloudPending"_s), QString());
    QVERIFY_THROWS_EXCEPTION(StoreError, RecordStore::open(file));
}

void TestRecordStore::versionThreeFileGainsTheSearchIndexes()
{
    const QString file = path(u"three.vesk"_s);
    {
        const auto store = RecordStore::open(file);
        put(*store, {bazi(u"Zhang San"_s, at("2025-02-01T00:00:00"), QStringList{u"老客户"_s}, {}, u"甲子 丙寅 戊辰 庚午"_s)});
        QVERIFY(!run(store->write([](WriteTxn &txn) -> QCoro::Task<void> {
            txn.put(liuyao(u"工作如何"_s, at("2025-02-01T00:00:00")));
            txn.put(qimen(u"出行吉凶"_s, at("2025-02-01T00:00:00")));
            co_return;
        })));
    }
    QCOMPARE(rawExec(file, kDropSearchIndexes), QString());

    const auto store = RecordStore::open(file);
    QCOMPARE(rawExec(file, u"PRAGMA user_version"_s), QString::number(RecordStore::kSchemaVersion) + u'|');
    // built from the rows already there, and kept up from now on
    QCOMPARE(searchIndexProblems(file), QString());
    QCOMPARE(store->count<Bazi>(Condition::search(u"丙寅 戊"_s)), 1);
    QCOMPARE(store->count<Bazi>(Condition::search(u"老客户"_s)), 1);
    QCOMPARE(store->count<Liuyao>(Condition::search(u"乾为天"_s)), 1);
    QCOMPARE(store->count<Qimen>(Condition::search(u"出行吉"_s)), 1);
    put(*store, {bazi(u"Li Lei"_s, at("2025-02-02T00:00:00"))});
    QCOMPARE(store->count<Bazi>(Condition::search(u"Li Lei"_s)), 1);
    QCOMPARE(searchIndexProblems(file), QString());

    // A current-version file whose index lost a trigger would fall behind its table: damaged.
    QCOMPARE(rawExec(file, u"DROP TRIGGER Liuyao_search_update"_s), QString());
    QVERIFY_THROWS_EXCEPTION(StoreError, RecordStore::open(file));
}

void TestRecordStore::versionFourFileGainsHourUnknown()
{
    // tests/data/store/v4-import.vesk: the store the version-4 build made by importing
    // tests/data/xlsx/openpyxl_import.xlsx (three BaZi, three LiuYao, two QiMen records).
    const QString file = path(u"four.vesk"_s);
    QVERIFY(QFile::copy(QStringLiteral(TESSORY_TESTDATA_DIR "/store/v4-import.vesk"), file));
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    const QString hasColumn = u"SELECT count(*) FROM pragma_table_info('Bazi') WHERE name = 'hourUnknown'"_s;
    QCOMPARE(rawExec(file, hasColumn), u"0|"_s);

    {
        const auto store = RecordStore::open(file);
        QCOMPARE(rawExec(file, u"PRAGMA user_version"_s), QString::number(RecordStore::kSchemaVersion) + u'|');
        QCOMPARE(rawExec(file, hasColumn), u"1|"_s);
        const QList<Bazi> charts = store->findAll<Bazi>({Condition(), {SortKey{u"id"_s, false}}, {}});
        QCOMPARE(charts.size(), 3);
        for (const Bazi &chart : charts)
            QVERIFY2(!chart.hourUnknown(), qPrintable(chart.name().value_or(QString()))); // their hour was known
        QCOMPARE(charts[0].tags(), std::optional(QStringList{u"朋友"_s}));
        QCOMPARE(charts[1].date(), std::optional(clock("1985-01-02 23:45:00")));
        QCOMPARE(charts[1].siZhu(), std::optional(u"甲子 丙子 壬寅 庚子"_s));
        QCOMPARE(charts[1].longitude(), std::optional(121.47));
        QCOMPARE(store->count<Liuyao>(), 3);
        QCOMPARE(store->count<Qimen>(), 2);

        // The upgraded file keeps the flag, both ways, and the list search finds the word
        // the stored pillars end with.
        BaziFields unknown = bazi(u"不知时辰"_s, at("2025-02-01T00:00:00"), {}, clock("1990-05-20 00:00:00")).fields();
        unknown.hourUnknown = true;
        unknown.siZhu = siZhuWithoutHour({1990, 5, 20});
        const QList<qint64> ids = put(*store, {Bazi(unknown), charts[1].copyWith({.hourUnknown = true})});
        QCOMPARE(ids.size(), 2);
        QCOMPARE(store->count<Bazi>(Condition::search(u"时辰不详"_s)), 1);
        QCOMPARE(store->findFirst<Bazi>({Condition::search(u"不知时辰"_s), {}, {}})->siZhu(), std::optional(u"庚午 辛巳 乙酉 时辰不详"_s));
        QCOMPARE(searchIndexProblems(file), QString());
    }
    const auto store = RecordStore::open(file);
    const QList<Bazi> charts = store->findAll<Bazi>({Condition(), {SortKey{u"id"_s, false}}, {}});
    QCOMPARE(charts.size(), 4);
    QCOMPARE(QList<bool>({charts[0].hourUnknown(), charts[1].hourUnknown(), charts[2].hourUnknown(),
                          charts[3].hourUnknown()}),
             QList<bool>({false, true, false, true}));
    QCOMPARE(put(*store, {charts[1].copyWith({.hourUnknown = false})}).size(), 1);
    QVERIFY(!store->findAll<Bazi>({Condition(), {SortKey{u"id"_s, false}}, {}})[1].hourUnknown());
}

void TestRecordStore::refusedBindIsAnError()
{
    // A value SQLite will not take must fail the write, not leave the parameter NULL.
    sqlite3 *db = nullptr;
    QCOMPARE(sqlite3_open(":memory:", &db), SQLITE_OK);
    sqlite3_limit(db, SQLITE_LIMIT_LENGTH, 16);
    {
        SqlStatement s(db, u"SELECT ?"_s);
        s.bind(1, u"short"_s);
        QVERIFY_THROWS_EXCEPTION(StoreError, s.bind(1, u"a text longer than sixteen bytes"_s));
        QVERIFY_THROWS_EXCEPTION(StoreError, s.bind(2, qint64(1))); // no such parameter
    }
    sqlite3_close(db);
}

void TestRecordStore::freshInstallOpensDefault()
{
    RecordStoreHandle handle;
    handle.setDocumentsDirectory(m_dir->path());
    handle.setPreferencesFile(path(u"prefs.ini"_s));
    QCOMPARE(handle.currentDBName(), u"default"_s);
    const auto store = handle.get();
    QCOMPARE(store->path(), path(u"default.vesk"_s));
    QVERIFY(QFile::exists(path(u"default.vesk"_s)));
    QCOMPARE(rawExec(store->path(), u"PRAGMA application_id"_s), QString::number(RecordStore::kApplicationId) + u'|');
    QCOMPARE(rawExec(store->path(), u"PRAGMA user_version"_s), QString::number(RecordStore::kSchemaVersion) + u'|');
    QCOMPARE(rawExec(store->path(), u"PRAGMA journal_mode"_s), u"delete|"_s);
    QCOMPARE(handle.get(), store); // cached
    handle.invalidate();
    QVERIFY(handle.get() != store); // a new handle after invalidation
}

void TestRecordStore::dbnamePicksItsFile()
{
    const QString prefsPath = path(u"prefs.ini"_s);
    {
        QSettings prefs(prefsPath, QSettings::IniFormat);
        prefs.setValue(u"dbname"_s, u"1718000000000"_s);
    }
    RecordStoreHandle handle;
    handle.setDocumentsDirectory(m_dir->path());
    handle.setPreferencesFile(prefsPath);
    // The named file does not exist yet: default opens, the preference stays.
    QCOMPARE(handle.get()->path(), path(u"default.vesk"_s));

    RecordStore::open(path(u"1718000000000.vesk"_s));
    handle.invalidate();
    QCOMPARE(handle.get()->path(), path(u"1718000000000.vesk"_s));

    handle.invalidate();
    QVERIFY(QFile::remove(path(u"1718000000000.vesk"_s)));
    QCOMPARE(handle.get()->path(), path(u"default.vesk"_s));
    QCOMPARE(QSettings(prefsPath, QSettings::IniFormat).value(u"dbname"_s).toString(), u"1718000000000"_s);

    QSettings(prefsPath, QSettings::IniFormat).setValue(u"dbname"_s, u"../escape"_s);
    QCOMPARE(handle.currentDBName(), u"default"_s);
}

void TestRecordStore::foreignFileIsRefusedUntouched_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty file") << u"empty"_s << u"空文件"_s;
    QTest::newRow("random bytes") << u"random"_s << u"不是本应用的数据库"_s;
    QTest::newRow("unrelated SQLite database") << u"sqlite"_s << u"其他程序的数据库"_s;
    QTest::newRow("short text file") << u"text"_s << u"不是本应用的数据库"_s;
}

void TestRecordStore::foreignFileIsRefusedUntouched()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString file = path(u"default.vesk"_s);
    if (kind == u"sqlite") {
        QCOMPARE(rawExec(file, u"CREATE TABLE Bazi(x); INSERT INTO Bazi VALUES (1)"_s), QString());
    } else {
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        if (kind == u"random") {
            QByteArray bytes(8192, Qt::Uninitialized);
            QRandomGenerator(42).fillRange(reinterpret_cast<quint32 *>(bytes.data()), bytes.size() / 4);
            out.write(bytes);
        } else if (kind == u"text") {
            out.write("SQLite format 3 but not really");
        }
    }
    const QByteArray before = fileHash(file);
    const qint64 sizeBefore = QFileInfo(file).size();

    RecordStoreHandle handle;
    handle.setDocumentsDirectory(m_dir->path());
    handle.setPreferencesFile(path(u"prefs.ini"_s));
    for (int attempt = 0; attempt < 2; ++attempt) { // also after an invalidation
        try {
            handle.get();
            QFAIL("a foreign file was opened");
        } catch (const StoreError &error) {
            QVERIFY2(error.message().contains(reason), qPrintable(error.message()));
        }
        QVERIFY(handle.failure().contains(reason));
        handle.invalidate();
    }
    QCOMPARE(fileHash(file), before);
    QCOMPARE(QFileInfo(file).size(), sizeBefore);
    QVERIFY(!QFile::exists(file + u"-journal"_s));
}

void TestRecordStore::newerVersionIsRefusedUntouched()
{
    const QString file = path(u"default.vesk"_s);
    RecordStore::open(file);
    QCOMPARE(rawExec(file, u"PRAGMA user_version = %1"_s.arg(RecordStore::kSchemaVersion + 1)), QString());
    const QByteArray before = fileHash(file);
    try {
        RecordStore::open(file);
        QFAIL("a newer store was opened");
    } catch (const StoreError &error) {
        QVERIFY2(error.message().contains(u"更新版本"_s), qPrintable(error.message()));
    }
    QCOMPARE(fileHash(file), before);
}

void TestRecordStore::autoIdsAndReplace()
{
    const auto store = RecordStore::open(path(u"s.vesk"_s));
    const Bazi fresh = bazi(u"甲"_s, at("2024-01-01T00:00:00"));
    const QList<qint64> first = put(*store, {fresh});
    const QList<qint64> second = put(*store, {fresh}); // same value, id never taken back
    QCOMPARE(first.size(), 1);
    QCOMPARE(second.size(), 1);
    QVERIFY(first[0] != second[0]);
    QCOMPARE(store->count<Bazi>(), 2);

    const QList<qint64> replaced = put(*store, {fresh.copyWith(BaziPatch{.id = first[0], .name = u"乙"_s})});
    QCOMPARE(replaced, first);
    QCOMPARE(store->count<Bazi>(), 2);
    const auto stored = store->findFirst<Bazi>({Condition::equals(u"name"_s, u"乙"_s), {}, {}});
    QVERIFY(stored);
    QCOMPARE(stored->id(), first[0]);

    // an explicit id that is not the marker is kept as given
    QCOMPARE(put(*store, {fresh.copyWith(BaziPatch{.id = 9000})}), QList<qint64>{9000});
}

void TestRecordStore::putAllKeepsInputOrder()
{
    const auto store = RecordStore::open(path(u"s.vesk"_s));
    put(*store, {bazi(u"x"_s, at("2024-01-01T00:00:00")).copyWith(BaziPatch{.id = 50})});
    const QList<Bazi> input{bazi(u"a"_s, at("2024-01-02T00:00:00")),
                            bazi(u"b"_s, at("2024-01-03T00:00:00")).copyWith(BaziPatch{.id = 50}),
                            bazi(u"c"_s, at("2024-01-04T00:00:00"))};
    const QList<qint64> ids = put(*store, input);
    QCOMPARE(ids.size(), 3);
    QCOMPARE(ids[1], 50);
    for (int i = 0; i < 3; ++i) {
        const auto row = store->findFirst<Bazi>({Condition::equals(u"name"_s, *input[i].name()), {}, {}});
        QVERIFY(row);
        QCOMPARE(row->id(), ids[i]);
    }
    QCOMPARE(store->count<Bazi>(), 3);
}

void TestRecordStore::settingKeyReplaces()
{
    const auto store = RecordStore::open(path(u"s.vesk"_s));
    for (qint64 value : {1, 2}) {
        QVERIFY(!run(store->write([value](WriteTxn &txn) -> QCoro::Task<void> {
            Setting row;
            row.key = u"theme"_s;
            row.intValue = value;
            txn.put(row);
            co_return;
        })));
    }
    const QList<Setting> rows = store->findAll<Setting>({Condition::equals(u"key"_s, u"theme"_s), {}, {}});
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0].intValue, std::optional<qint64>(2));
}

void TestRecordStore::removeAndClear()
{
    const auto store = RecordStore::open(path(u"s.vesk"_s));
    const QList<qint64> ids = put(*store, {bazi(u"a"_s, at("2024-01-01T00:00:00")), bazi(u"b"_s, at("2024-01-02T00:00:00"))});
    bool removed = false;
    bool removedAgain = true;
    QVERIFY(!run(store->write([&](WriteTxn &txn) -> QCoro::Task<void> {
        removed = txn.remove<Bazi>(ids[0]);
        removedAgain = txn.remove<Bazi>(ids[0]);
        co_return;
    })));
    QVERIFY(removed);
    QVERIFY(!removedAgain);
    QCOMPARE(store->count<Bazi>(), 1);
    QVERIFY(!run(store->write([](WriteTxn &txn) -> QCoro::Task<void> {
        txn.clear<Bazi>();
        co_return;
    })));
    QCOMPARE(store->count<Bazi>(), 0);
}

void TestRecordStore::roundTripKeepsEveryField()
{
    const auto store = RecordStore::open(path(u"s.vesk"_s));
    BaziFields f;
    f.name = u"全字段"_s;
    f.gender = 0;
    f.date = clock("1988-08-08 08:08:08");
    f.isLunar = true;
    f.isSolar = true;
    f.region = u"北京市 北京市 东城区"_s;
    f.longitude = 116.416357;
    f.summary = u"多行\n备注 \"引号\" \\ 反斜杠"_s;
    f.tags = QStringList{u"a,b"_s, u"\"q\""_s, u""_s, u"中文"_s, u"制\t表\\"_s};
    f.createdAt = at("2024-05-06T07:08:09.010");
    f.siZhu = u"戊辰 庚申 丙寅 壬辰"_s;
    f.objectId = u"abc123"_s;
    f.updatedAt = at("2024-05-07T00:00:00");
    const Bazi original(f);
    const QList<qint64> ids = put(*store, {original});
    const auto back = store->findFirst<Bazi>();
    QVERIFY(back);
    QCOMPARE(*back, original.copyWith(BaziPatch{.id = ids[0]}));
    QCOMPARE(rawExec(store->path(), u"SELECT date FROM Bazi"_s), u"1988-08-08 08:08:08|"_s);
    // JSON escapes only where JSON requires them: the tag search finds the rest verbatim.
    QCOMPARE(rawExec(store->path(), u"SELECT tags FROM Bazi"_s),
             u"[\"a,b\",\"\\\"q\\\"\",\"\",\"中文\",\"制\\u0009表\\\\\"]|"_s);
    // microseconds since the epoch in the file
    QCOMPARE(rawExec(store->path(), u"SELECT createdAt FROM Bazi"_s),
             QString::number(original.createdAt().toMSecsSinceEpoch() * 1000) + u'|');

    const Liuyao liu = liuyao(u"问"_s, at("2024-01-01T00:00:00"), std::nullopt, u"丙寅-甲子"_s);
    QVERIFY(!run(store->write([&](WriteTxn &txn) -> QCoro::Task<void> {
        txn.put(liu);
        co_return;
    })));
    const auto liuBack = store->findFirst<Liuyao>();
    QVERIFY(liuBack);
    QCOMPARE(liuBack->fields().yaoList, liu.fields().yaoList);
    QCOMPARE(liuBack->fields().ganZhiDate, liu.fields().ganZhiDate);
    QVERIFY(!liuBack->fields().date);
}

void TestRecordStore::readBackDefaults()
{
    const QString file = path(u"s.vesk"_s);
    RecordStore::open(file);
    // Cells only another writer could leave empty or odd.
    QCOMPARE(rawExec(file, u"INSERT INTO Liuyao(id, yaoList) VALUES (1, '[\"laoyang\",\"bogus\",\"laoyin\"]');"
                           "INSERT INTO Liuyao(id) VALUES (2);"
                           "INSERT INTO Bazi(id) VALUES (1);"_s),
             QString());
    const auto store = RecordStore::open(file);
    const auto first = store->findFirst<Liuyao>({Condition::equals(u"id"_s, 1), {}, {}});
    QVERIFY(first);
    QCOMPARE(first->fields().yaoList, (QList<YaoType>{YaoType::laoyang, YaoType::shaoyin, YaoType::laoyin}));
    QCOMPARE(first->question(), QString());
    QCOMPARE(first->zhuaGua(), QString());
    QCOMPARE(first->createdAt(), QDateTime::fromMSecsSinceEpoch(0));
    const auto second = store->findFirst<Liuyao>({Condition::equals(u"id"_s, 2), {}, {}});
    QVERIFY(second);
    QVERIFY(second->fields().yaoList.isEmpty());
    const auto b = store->findFirst<Bazi>();
    QVERIFY(b);
    QCOMPARE(b->isLunar(), false);
    QCOMPARE(b->isSolar(), false);
    QCOMPARE(b->gender(), 1);
    QVERIFY(!b->tags());
}

void TestRecordStore::conditions_data()
{
    QTest::addColumn<Condition>("where");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("contains is case-sensitive") << Condition::contains(u"name"_s, u"Li"_s) << QStringList{u"Li Lei"_s};
    QTest::newRow("contains lower") << Condition::contains(u"name"_s, u"li"_s) << QStringList{u"lily"_s};
    QTest::newRow("no LIKE wildcards") << Condition::contains(u"name"_s, u"%"_s) << QStringList{u"100%"_s};
    QTest::newRow("underscore literal") << Condition::contains(u"name"_s, u"_"_s) << QStringList{};
    QTest::newRow("tag substring") << Condition::tagContains(u"作"_s) << QStringList{u"Li Lei"_s};
    QTest::newRow("tag is per element") << Condition::tagContains(u"工作,"_s) << QStringList{};
    QTest::newRow("tag JSON punctuation") << Condition::tagContains(u"\",\""_s) << QStringList{};
    QTest::newRow("tag with quote") << Condition::tagContains(u"\"x"_s) << QStringList{u"lily"_s};
    QTest::newRow("tag with backslash") << Condition::tagContains(u"a\\b"_s) << QStringList{u"100%"_s};
    QTest::newRow("tag case") << Condition::tagContains(u"VIP"_s) << QStringList{u"lily"_s};
    QTest::newRow("between inclusive")
        << Condition::between(u"date"_s, QVariant::fromValue(clock("2024-01-01 00:00:00")), QVariant::fromValue(clock("2024-01-02 23:59:59")))
        << QStringList{u"Li Lei"_s, u"lily"_s};
    QTest::newRow("between excludes absent")
        << Condition::between(u"date"_s, QVariant::fromValue(clock("1900-01-01 00:00:00")), QVariant::fromValue(clock("2100-01-01 00:00:00")))
        << QStringList{u"Li Lei"_s, u"lily"_s};
    QTest::newRow("or of contains") << (Condition::contains(u"name"_s, u"Lei"_s) || Condition::tagContains(u"VIP"_s))
                                    << QStringList{u"Li Lei"_s, u"lily"_s};
    QTest::newRow("and") << (Condition::contains(u"name"_s, u"l"_s) && Condition::tagContains(u"VIP"_s))
                         << QStringList{u"lily"_s};
    QTest::newRow("objectId absent") << Condition::isAbsent(u"objectId"_s) << QStringList{u"lily"_s, u"100%"_s};
    QTest::newRow("objectId present") << Condition::isPresent(u"objectId"_s) << QStringList{u"Li Lei"_s};
    QTest::newRow("objectId equals") << Condition::equals(u"objectId"_s, u"o1"_s) << QStringList{u"Li Lei"_s};
    QTest::newRow("injection text is only text")
        << Condition::contains(u"name"_s, u"') OR 1=1 --"_s) << QStringList{};
}

void TestRecordStore::conditions()
{
    QFETCH(Condition, where);
    QFETCH(QStringList, names);
    const auto store = RecordStore::open(path(u"s.vesk"_s));
    put(*store, {bazi(u"Li Lei"_s, at("2024-03-01T00:00:00"), QStringList{u"工作"_s, u"同事"_s}, clock("2024-01-02 23:59:59"))
                     .copyWith(BaziPatch{.objectId = u"o1"_s}),
                 bazi(u"lily"_s, at("2024-02-01T00:00:00"), QStringList{u"VIP"_s, u"\"x\""_s}, clock("2024-01-01 00:00:00")),
                 bazi(u"100%"_s, at("2024-01-01T00:00:00"), QStringList{u"a\\b"_s})});
    const QList<Bazi> found = store->findAll<Bazi>({where, {SortKey{u"createdAt"_s, true}}, {}});
    QStringList foundNames;
    for (const Bazi &b : found)
        foundNames.append(*b.name());
    QCOMPARE(foundNames, names);
    QCOMPARE(store->count<Bazi>(where), names.size());
}

void TestRecordStore::searchFindsWhatTheFieldsHold_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("hits"); // in the first fixture
    const QString zhang = u"Zhang San"_s;
    const QString lower = u"zhang san"_s;
    const QString li = u"李小龙"_s;
    const QString work = u"Work 工作如何?"_s;
    QTest::newRow("bazi one character") << u"bazi"_s << u"甲"_s << QStringList{zhang};
    QTest::newRow("bazi pillar") << u"bazi"_s << u"丙寅"_s << QStringList{zhang};
    QTest::newRow("bazi pillars across a space") << u"bazi"_s << u"寅 戊辰"_s << QStringList{zhang};
    QTest::newRow("bazi latin name") << u"bazi"_s << u"Zhang"_s << QStringList{zhang};
    QTest::newRow("bazi lower case") << u"bazi"_s << u"zhang"_s << QStringList{lower};
    QTest::newRow("bazi upper case") << u"bazi"_s << u"ZHANG"_s << QStringList{};
    QTest::newRow("bazi three with a space") << u"bazi"_s << u"g S"_s << QStringList{zhang};
    QTest::newRow("bazi two latin") << u"bazi"_s << u"an"_s << QStringList{zhang, lower};
    QTest::newRow("bazi tag two") << u"bazi"_s << u"客户"_s << QStringList{zhang, lower};
    QTest::newRow("bazi tag three") << u"bazi"_s << u"老客户"_s << QStringList{lower};
    QTest::newRow("bazi tag mixed") << u"bazi"_s << u"VIP会"_s << QStringList{zhang};
    QTest::newRow("bazi tag with a space") << u"bazi"_s << u"户 A"_s << QStringList{lower};
    QTest::newRow("bazi tag with a quote") << u"bazi"_s << u"a\"b"_s << QStringList{li};
    QTest::newRow("bazi tag with a backslash") << u"bazi"_s << u"c\\d"_s << QStringList{li};
    QTest::newRow("bazi two characters, three UTF-16 units") << u"bazi"_s << u"😀好"_s << QStringList{li};
    QTest::newRow("bazi three characters beyond the BMP") << u"bazi"_s << u"😀好运"_s << QStringList{li};
    QTest::newRow("bazi across two tags") << u"bazi"_s << u"户\",\"V"_s << QStringList{};
    QTest::newRow("bazi across name and tag") << u"bazi"_s << u"龙a"_s << QStringList{};
    QTest::newRow("bazi chinese name") << u"bazi"_s << u"李小龙"_s << QStringList{li};
    QTest::newRow("bazi no match") << u"bazi"_s << u"无此记录"_s << QStringList{};
    QTest::newRow("bazi summary is not searched") << u"bazi"_s << u"备注文字"_s << QStringList{};
    QTest::newRow("liuyao one character") << u"liuyao"_s << u"乾"_s << QStringList{work};
    QTest::newRow("liuyao in two records") << u"liuyao"_s << u"天"_s << QStringList{work, u"感情"_s};
    QTest::newRow("liuyao zhuaGua") << u"liuyao"_s << u"乾为天"_s << QStringList{work};
    QTest::newRow("liuyao zhuaGua part") << u"liuyao"_s << u"天火同"_s << QStringList{u"感情"_s};
    QTest::newRow("liuyao bianGua") << u"liuyao"_s << u"坤为地"_s << QStringList{work};
    QTest::newRow("liuyao question") << u"liuyao"_s << u"工作如何"_s << QStringList{work};
    QTest::newRow("liuyao question punctuation") << u"liuyao"_s << u"如何?"_s << QStringList{work};
    QTest::newRow("liuyao latin") << u"liuyao"_s << u"Work"_s << QStringList{work};
    QTest::newRow("liuyao latin case") << u"liuyao"_s << u"work"_s << QStringList{};
    QTest::newRow("liuyao tag") << u"liuyao"_s << u"重要"_s << QStringList{work};
    QTest::newRow("liuyao no match") << u"liuyao"_s << u"无此卦"_s << QStringList{};
    QTest::newRow("qimen question") << u"qimen"_s << u"出行吉"_s << QStringList{u"出行吉凶"_s};
    QTest::newRow("qimen tag") << u"qimen"_s << u"大吉"_s << QStringList{u"出行吉凶"_s};
    QTest::newRow("qimen one character") << u"qimen"_s << u"吉"_s << QStringList{u"出行吉凶"_s};
    QTest::newRow("qimen latin tag") << u"qimen"_s << u"Money L"_s << QStringList{u"求财"_s};
    QTest::newRow("qimen latin case") << u"qimen"_s << u"money"_s << QStringList{};
}

void TestRecordStore::searchFindsWhatTheFieldsHold()
{
    QFETCH(QString, kind);
    QFETCH(QString, text);
    QFETCH(QStringList, hits);
    const QString file = path(u"s.vesk"_s);
    const auto store = RecordStore::open(file);
    const auto same = [&](const char *stage) {
        const QStringList found = labels(*store, kind, Condition::search(text));
        const QStringList expected = labels(*store, kind, Condition(), &text);
        if (found != expected)
            qWarning() << stage << "found" << found << "expected" << expected;
        QCOMPARE(found, expected);
        QCOMPARE(searchIndexProblems(file), QString());
    };

    Liuyao work = liuyao(u"Work 工作如何?"_s, at("2024-01-01T00:00:00"));
    work.fields().bianGua = u"坤为地"_s;
    work.fields().tags = QStringList{u"重要"_s};
    Liuyao love = liuyao(u"感情"_s, at("2024-01-02T00:00:00"));
    love.fields().zhuaGua = u"天火同人"_s;
    QList<qint64> baziIds;
    QVERIFY(!run(store->write([&](WriteTxn &txn) -> QCoro::Task<void> {
        baziIds = txn.putAll(
            {bazi(u"Zhang San"_s, at("2024-01-01T00:00:00"), QStringList{u"客户"_s, u"VIP会员"_s}, {}, u"甲子 丙寅 戊辰 庚午"_s)
                 .copyWith(BaziPatch{.summary = u"备注文字"_s}),
             bazi(u"zhang san"_s, at("2024-01-02T00:00:00"), QStringList{u"老客户 A"_s}, {}, u"癸卯 乙丑 己卯 己巳"_s),
             bazi(u"李小龙"_s, at("2024-01-03T00:00:00"), QStringList{u"a\"b"_s, u"c\\d"_s, u"😀好运"_s}),
             bazi(u"Li Lei"_s, at("2024-01-04T00:00:00"))});
        txn.putAll({work, love});
        txn.putAll({qimen(u"出行吉凶"_s, at("2024-01-01T00:00:00"), QStringList{u"大吉"_s}),
                    qimen(u"求财"_s, at("2024-01-02T00:00:00"), QStringList{u"Money Luck"_s})});
        co_return;
    })));
    QCOMPARE(labels(*store, kind, Condition::search(text)), hits);
    same("filled");
    if (QTest::currentTestFailed())
        return;

    // Records replaced in place, removed and added: the texts move between records.
    QVERIFY(!run(store->write([&](WriteTxn &txn) -> QCoro::Task<void> {
        txn.put(bazi(u"Wang Wu"_s, at("2024-01-01T00:00:00"), QStringList{u"VIP会员"_s, u"😀好运"_s}, {}, u"乙丑 丙寅 丁卯 戊辰"_s)
                    .copyWith(BaziPatch{.id = baziIds[0]}));
        txn.remove<Bazi>(baziIds[1]);
        txn.put(bazi(u"Zhang Xiao"_s, at("2024-01-05T00:00:00"), QStringList{u"新客户 A"_s}));
        Liuyao changed = love;
        changed.fields().id = 2;
        changed.fields().question = u"工作如何 again"_s;
        changed.fields().zhuaGua = u"乾为天"_s;
        changed.fields().tags = QStringList{u"Work"_s};
        txn.put(changed);
        txn.remove<Liuyao>(1);
        txn.put(qimen(u"出行吉凶"_s, at("2024-01-02T00:00:00"), QStringList{u"Money L"_s}).copyWith(QimenPatch{.id = 2}));
        txn.remove<Qimen>(1);
        co_return;
    })));
    same("after updates and deletes");
    if (QTest::currentTestFailed())
        return;

    // Another program writing the file with plain SQL.
    QCOMPARE(rawExec(file, u"UPDATE Bazi SET name = 'zhang san', tags = '[\"老客户\"]' WHERE name = 'Li Lei';"
                           "UPDATE Bazi SET summary = '甲子' WHERE name = '李小龙';"
                           "UPDATE Bazi SET id = 99 WHERE name = 'Zhang Xiao';"
                           "INSERT INTO Liuyao(question, zhuaGua, tags) VALUES ('感情', '天火同人', '[\"重要\"]');"
                           "DELETE FROM Qimen WHERE id = 2;"
                           "INSERT INTO Qimen(question, tags) VALUES ('求财', '[\"大吉\", \"Money Luck\"]');"_s),
             QString());
    same("after another writer");
    if (QTest::currentTestFailed())
        return;

    // A write that fails leaves the index as it leaves the table.
    QVERIFY(run(store->write([&](WriteTxn &txn) -> QCoro::Task<void> {
        txn.put(bazi(u"甲乙丙丁"_s, at("2024-01-06T00:00:00"), QStringList{u"客户"_s}));
        txn.remove<Liuyao>(2);
        txn.clear<Qimen>();
        throw StoreError(u"中途失败"_s);
        co_return;
    })));
    same("after a rolled-back write");
    if (QTest::currentTestFailed())
        return;

    QVERIFY(!run(store->write([&](WriteTxn &txn) -> QCoro::Task<void> {
        txn.clear<Bazi>();
        txn.clear<Liuyao>();
        txn.clear<Qimen>();
        co_return;
    })));
    same("after clear");
    if (QTest::currentTestFailed())
        return;
    QVERIFY(labels(*store, kind, Condition::search(text)).isEmpty());
}

void TestRecordStore::sortAbsentDatesLast()
{
    const auto store = RecordStore::open(path(u"s.vesk"_s));
    const QDateTime same = at("2024-03-01T00:00:00");
    put(*store, {bazi(u"none"_s, same), bazi(u"early"_s, same, {}, clock("2000-01-01 00:00:00")),
                 bazi(u"late"_s, same, {}, clock("2010-01-01 00:00:00")), bazi(u"newest"_s, at("2024-04-01T00:00:00"))});
    for (bool dateDesc : {true, false}) {
        const QList<Bazi> rows = store->findAll<Bazi>(
            {Condition(), {SortKey{u"createdAt"_s, true}, SortKey{u"date"_s, dateDesc}}, {}});
        QStringList names;
        for (const Bazi &b : rows)
            names.append(*b.name());
        QCOMPARE(names, dateDesc ? QStringList({u"newest"_s, u"late"_s, u"early"_s, u"none"_s})
                                 : QStringList({u"newest"_s, u"early"_s, u"late"_s, u"none"_s}));
    }
}

void TestRecordStore::unknownColumnFails()
{
    const auto store = RecordStore::open(path(u"s.vesk"_s));
    QVERIFY_THROWS_EXCEPTION(StoreError, store->findAll<Bazi>({Condition::contains(u"name; DROP TABLE Bazi"_s, u"x"_s), {}, {}}));
    QVERIFY_THROWS_EXCEPTION(StoreError, store->count<Qimen>(Condition::contains(u"siZhu"_s, u"x"_s)));
    QCOMPARE(store->count<Bazi>(), 0); // table still there
}

namespace {
QCoro::Task<void> slowWrite(RecordStore &store, QStringList *log, QString name, int waitMs, bool fail)
{
    co_await store.write([&, name, waitMs, fail](WriteTxn &txn) -> QCoro::Task<void> {
        log->append(name + u" begin"_s);
        txn.put(bazi(name, QDateTime::currentDateTimeUtc()));
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(waitMs);
        co_await timer; // e.g. the network inside a cloud write
        log->append(name + u" end"_s);
        if (fail)
            throw StoreError(u"模拟失败"_s);
    });
}
} // namespace

void TestRecordStore::writesRunOneAtATimeInOrder()
{
    const auto store = RecordStore::open(path(u"s.vesk"_s));
    QStringList log;
    std::exception_ptr e1, e2, e3;
    // Started together; the first waits longest, yet nothing overtakes it.
    auto t1 = catching(slowWrite(*store, &log, u"A"_s, 80, false), &e1);
    auto t2 = catching(slowWrite(*store, &log, u"B"_s, 5, true), &e2);
    auto t3 = catching(slowWrite(*store, &log, u"C"_s, 1, false), &e3);
    taskwait::waitFor(std::move(t3));
    taskwait::waitFor(std::move(t1));
    taskwait::waitFor(std::move(t2));
    QCOMPARE(log, QStringList({u"A begin"_s, u"A end"_s, u"B begin"_s, u"B end"_s, u"C begin"_s, u"C end"_s}));
    QVERIFY(!e1);
    QVERIFY(e2);
    QCOMPARE(describeError(e2), u"模拟失败"_s);
    QVERIFY(!e3);
    QStringList stored;
    for (const Bazi &b : store->findAll<Bazi>({Condition(), {SortKey{u"name"_s, false}}, {}}))
        stored.append(*b.name());
    QCOMPARE(stored, QStringList({u"A"_s, u"C"_s}));
}

void TestRecordStore::failingActionRollsBack()
{
    const auto store = RecordStore::open(path(u"s.vesk"_s));
    put(*store, {bazi(u"kept"_s, at("2024-01-01T00:00:00"))});
    const std::exception_ptr error = run(store->write([](WriteTxn &txn) -> QCoro::Task<void> {
        txn.put(bazi(u"lost1"_s, at("2024-01-02T00:00:00")));
        txn.clear<Bazi>();
        txn.put(bazi(u"lost2"_s, at("2024-01-03T00:00:00")));
        throw StoreError(u"中途失败"_s);
        co_return;
    }));
    QVERIFY(error);
    QCOMPARE(describeError(error), u"中途失败"_s);
    const QList<Bazi> rows = store->findAll<Bazi>();
    QCOMPARE(rows.size(), 1);
    QCOMPARE(*rows[0].name(), u"kept"_s);
    QVERIFY(!store->inTransaction());
    // the queue is free again
    QCOMPARE(put(*store, {bazi(u"next"_s, at("2024-01-04T00:00:00"))}).size(), 1);
}

namespace {
// A task that ends after `waitMs` (none: without suspending) with 42 or with a StoreError.
QCoro::Task<int> answerAfter(int waitMs, bool fail)
{
    if (waitMs >= 0) {
        QTimer timer;
        timer.setSingleShot(true);
        timer.start(waitMs);
        co_await timer;
    }
    if (fail)
        throw StoreError(u"模拟失败"_s);
    co_return 42;
}
} // namespace

// The synchronous wait of the tools hands back a task's result, or its error whenever it
// comes: before the task first suspends or after it resumed from the event loop.
void TestRecordStore::waitForGivesTheResultOrTheError()
{
    for (const int waitMs : {-1, 0, 20}) {
        QCOMPARE(taskwait::waitFor(answerAfter(waitMs, false)), 42);
        bool thrown = false;
        try {
            taskwait::waitFor(answerAfter(waitMs, true));
        } catch (const StoreError &error) {
            thrown = error.message() == u"模拟失败"_s;
        }
        QVERIFY2(thrown, qPrintable(QString::number(waitMs)));
    }
}

// Another program's write transaction holds the file: the write fails after the busy
// time-out with a reason a person reads, nothing of it stored, and the next one succeeds.
void TestRecordStore::lockedStoreRefusesTheWrite()
{
    const QString file = path(u"s.vesk"_s);
    const auto store = RecordStore::open(file);
    put(*store, {bazi(u"kept"_s, at("2024-01-01T00:00:00"))});
    sqlite3 *other = nullptr;
    QCOMPARE(sqlite3_open_v2(QFile::encodeName(file).constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    const auto closeOther = qScopeGuard([&] { sqlite3_close(other); });
    QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    QString message;
    try {
        taskwait::waitFor(store->write([](WriteTxn &txn) -> QCoro::Task<void> {
            txn.put(bazi(u"lost"_s, at("2024-01-02T00:00:00")));
            co_return;
        }));
    } catch (const StoreError &error) {
        message = error.message();
    }
    QVERIFY2(message.contains(u"数据库正被其他程序写入"_s), qPrintable(message));
    QVERIFY(!store->inTransaction());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    QCOMPARE(store->count<Bazi>(), 1);
    QCOMPARE(put(*store, {bazi(u"next"_s, at("2024-01-04T00:00:00"))}).size(), 1);
}

void TestRecordStore::killedWriterLeavesAllOrNothing_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("killAfterMs");
    QTest::newRow("inside a big open transaction") << u"open"_s << 0;
    QTest::newRow("between back-to-back commits") << u"loop"_s << 400;
}

void TestRecordStore::killedWriterLeavesAllOrNothing()
{
    QFETCH(QString, mode);
    QFETCH(int, killAfterMs);
    const QString file = path(u"crash.vesk"_s);
    QProcess child;
    child.start(QStringLiteral(STORE_CRASH_HELPER), {file, mode});
    QVERIFY(child.waitForStarted());
    QVERIFY(child.waitForReadyRead(30000));
    QVERIFY(child.readAll().contains("READY"));
    QTest::qWait(killAfterMs);
    ::kill(pid_t(child.processId()), SIGKILL);
    QVERIFY(child.waitForFinished(10000));
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    const QString journal = file + u"-journal"_s;
    if (mode == u"open") // the kill really left a transaction half-written: a hot journal
        QVERIFY(hotJournal(journal));
    const QByteArray header = fileHash(file);
    const auto store = RecordStore::open(file);
    const qint64 count = store->count<Bazi>();
    if (mode == u"open") {
        QVERIFY(!header.isEmpty());
        QCOMPARE(count, 10); // the committed one, none of the killed one
        QVERIFY(!hotJournal(journal)); // the reopening rolled it back
    } else {
        QVERIFY2(count > 0, "the child committed nothing before the kill");
        QCOMPARE(count % 100, 0);
    }
    QCOMPARE(rawExec(file, u"PRAGMA integrity_check"_s), u"ok|"_s);
}

namespace {

using Kinds = QList<RecordKind>;

// One record of each kind (ids 1), a setting, and the handle on them.
struct ChangeFixture {
    RecordStoreHandle handle;
    qint64 liuyaoId = 0, baziId = 0, qimenId = 0;

    ChangeFixture(const QString &documents, const QString &prefs)
    {
        handle.setDocumentsDirectory(documents);
        handle.setPreferencesFile(prefs);
        write([this](WriteTxn &txn) {
            liuyaoId = txn.put(liuyao(u"问"_s, at("2024-01-01T00:00:00")));
            baziId = txn.put(bazi(u"甲"_s, at("2024-01-01T00:00:00")));
            qimenId = txn.put(qimen(u"问"_s, at("2024-01-01T00:00:00")));
        });
    }

    // A write of plain steps; its failure is returned.
    std::exception_ptr write(std::function<void(WriteTxn &)> steps)
    {
        return run(handle.get()->write([steps](WriteTxn &txn) -> QCoro::Task<void> {
            steps(txn);
            co_return;
        }));
    }

    std::exception_ptr importWorkbook(const QString &file)
    {
        const excelimport::WorkbookImport import
            = excelimport::importWorkbook(xlsx::Workbook::open(file), at("2024-06-01T00:00:00"));
        return run(excelimport::storeWorkbookImport(*handle.get(), import));
    }
};

} // namespace

void TestRecordStore::commitsNameTheChangedKinds_data()
{
    QTest::addColumn<QString>("write");
    QTest::addColumn<Kinds>("expected");
    QTest::addColumn<bool>("fails");
    const Kinds none;
    QTest::newRow("save") << u"save"_s << Kinds{RecordKind::Bazi} << false;
    QTest::newRow("update") << u"update"_s << Kinds{RecordKind::Qimen} << false;
    QTest::newRow("delete") << u"delete"_s << Kinds{RecordKind::Liuyao} << false;
    QTest::newRow("delete of a record already gone") << u"delete missing"_s << none << false;
    QTest::newRow("clear") << u"clear"_s << Kinds{RecordKind::Bazi} << false;
    QTest::newRow("clear of an empty table") << u"clear empty"_s << none << false;
    QTest::newRow("a setting alone") << u"setting"_s << none << false;
    QTest::newRow("a pending mark alone") << u"mark"_s << none << false;
    // One transaction of a sync: downloads of one kind, a delete of another, its marks.
    QTest::newRow("sync batch") << u"sync"_s << Kinds{RecordKind::Liuyao, RecordKind::Qimen} << false;
    QTest::newRow("import of a one-sheet workbook") << u"import hs2"_s << Kinds{RecordKind::Bazi} << false;
    QTest::newRow("import of a three-sheet workbook") << u"import all"_s
                                                      << Kinds{RecordKind::Liuyao, RecordKind::Bazi, RecordKind::Qimen}
                                                      << false;
    QTest::newRow("restore of a backup") << u"restore"_s
                                         << Kinds{RecordKind::Liuyao, RecordKind::Bazi, RecordKind::Qimen} << false;
    QTest::newRow("rolled back") << u"rollback"_s << none << true;
    QTest::newRow("failed commit") << u"failed commit"_s << none << true;
}

void TestRecordStore::commitsNameTheChangedKinds()
{
    QFETCH(QString, write);
    QFETCH(Kinds, expected);
    QFETCH(bool, fails);
    ChangeFixture f(m_dir->path(), path(u"prefs.ini"_s));
    const QString backup = path(u"backup.vesk"_s);
    backupStoreFile(f.handle.get()->path(), backup);
    const std::shared_ptr<RecordStore> store = f.handle.get();

    QList<Kinds> heard;
    QList<bool> heardInTransaction;
    QList<qint64> baziCountHeard;
    QObject::connect(&f.handle, &RecordStoreHandle::recordsChanged, &f.handle, [&](const Kinds &kinds) {
        heard.append(kinds);
        heardInTransaction.append(store->inTransaction());
        baziCountHeard.append(f.handle.get()->count<Bazi>());
    });
    const qint64 baziBefore = store->count<Bazi>();

    std::exception_ptr error;
    if (write == u"save") {
        error = f.write([](WriteTxn &txn) { txn.put(bazi(u"乙"_s, at("2024-01-02T00:00:00"))); });
    } else if (write == u"update") {
        error = f.write([&](WriteTxn &txn) { txn.put(qimen(u"改"_s, at("2024-01-01T00:00:00")).copyWith(QimenPatch{.id = f.qimenId})); });
    } else if (write == u"delete") {
        error = f.write([&](WriteTxn &txn) { txn.remove<Liuyao>(f.liuyaoId); });
    } else if (write == u"delete missing") {
        error = f.write([&](WriteTxn &txn) { txn.remove<Liuyao>(f.liuyaoId + 100); });
    } else if (write == u"clear") {
        error = f.write([](WriteTxn &txn) { txn.clear<Bazi>(); });
    } else if (write == u"clear empty") {
        QVERIFY(!f.write([](WriteTxn &txn) { txn.clear<Bazi>(); }));
        heard.clear();
        heardInTransaction.clear();
        error = f.write([](WriteTxn &txn) { txn.clear<Bazi>(); });
    } else if (write == u"setting") {
        error = f.write([](WriteTxn &txn) { txn.put(Setting{.key = u"theme"_s, .intValue = 2}); });
    } else if (write == u"mark") {
        error = f.write([](WriteTxn &txn) {
            txn.put(CloudPending{.kind = u"bazi"_s, .recordId = 1, .objectId = u"o1"_s, .userId = u"u1"_s});
        });
    } else if (write == u"sync") {
        error = f.write([&](WriteTxn &txn) {
            txn.put(liuyao(u"下载一"_s, at("2024-01-03T00:00:00")));
            txn.put(liuyao(u"下载二"_s, at("2024-01-04T00:00:00")));
            txn.remove<Qimen>(f.qimenId);
            txn.remove<Bazi>(f.baziId + 100); // gone already: bazi is not named
            txn.put(CloudPending{.kind = u"liuyao"_s, .objectId = u"o2"_s, .userId = u"u1"_s});
        });
    } else if (write == u"import hs2") {
        error = f.importWorkbook(QStringLiteral(TESSORY_TESTDATA_DIR "/xlsx/libreoffice_hs2.xlsx"));
    } else if (write == u"import all") {
        error = f.importWorkbook(QStringLiteral(TESSORY_TESTDATA_DIR "/xlsx/openpyxl_import.xlsx"));
    } else if (write == u"restore") {
        // The backup holds the one BaZi record; the live store has gained a second since.
        QVERIFY(!f.write([](WriteTxn &txn) { txn.put(bazi(u"乙"_s, at("2024-01-02T00:00:00"))); }));
        heard.clear();
        heardInTransaction.clear();
        baziCountHeard.clear();
        const QString name = importStoreFile(backup, m_dir->path(), 1718000000000);
        f.handle.switchTo(name);
    } else if (write == u"rollback") {
        error = f.write([](WriteTxn &txn) {
            txn.put(bazi(u"乙"_s, at("2024-01-02T00:00:00")));
            txn.clear<Qimen>();
            throw StoreError(u"中途失败"_s);
        });
    } else if (write == u"failed commit") {
        // Another connection reading the file keeps the commit from taking its lock: the
        // action succeeds, the COMMIT itself fails (after the store's busy wait) and is undone.
        sqlite3 *reader = nullptr;
        QCOMPARE(sqlite3_open_v2(QFile::encodeName(store->path()).constData(), &reader, SQLITE_OPEN_READONLY, nullptr),
                 SQLITE_OK);
        const auto closeReader = qScopeGuard([reader] { sqlite3_close_v2(reader); });
        QCOMPARE(sqlite3_exec(reader, "BEGIN; SELECT count(*) FROM Bazi;", nullptr, nullptr, nullptr), SQLITE_OK);
        error = f.write([](WriteTxn &txn) { txn.put(bazi(u"乙"_s, at("2024-01-02T00:00:00"))); });
        sqlite3_exec(reader, "ROLLBACK", nullptr, nullptr, nullptr);
    } else {
        QFAIL("unknown write");
    }
    QCOMPARE(bool(error), fails);
    if (expected.isEmpty()) {
        QVERIFY(heard.isEmpty());
    } else {
        QCOMPARE(heard, QList<Kinds>{expected});
        // Heard once the transaction is over, with its rows already readable.
        QCOMPARE(heardInTransaction, QList<bool>{false});
        if (write != u"restore")
            QCOMPARE(baziCountHeard.first(), store->count<Bazi>());
    }
    if (fails)
        QCOMPARE(store->count<Bazi>(), baziBefore);
    if (write == u"restore")
        QCOMPARE(baziCountHeard, QList<qint64>{1});
}

void TestRecordStore::droppedStoreReportsNothing()
{
    // A write still under way on a store the handle has let go of (another file was made
    // current meanwhile) is not reported: no holder shows that file any more.
    ChangeFixture f(m_dir->path(), path(u"prefs.ini"_s));
    const std::shared_ptr<RecordStore> old = f.handle.get();
    QSignalSpy heard(&f.handle, &RecordStoreHandle::recordsChanged);
    f.handle.invalidate();
    QCOMPARE(heard.size(), 1); // the re-open itself names every kind
    QVERIFY(!run(old->write([](WriteTxn &txn) -> QCoro::Task<void> {
        txn.put(bazi(u"旧"_s, at("2024-01-02T00:00:00")));
        co_return;
    })));
    QCOMPARE(heard.size(), 1);
    QVERIFY(!f.write([](WriteTxn &txn) { txn.put(bazi(u"新"_s, at("2024-01-02T00:00:00"))); }));
    QCOMPARE(heard.size(), 2);
    QCOMPARE(heard.last().first().value<Kinds>(), Kinds{RecordKind::Bazi});
}

QTEST_GUILESS_MAIN(TestRecordStore)
#include "tst_record_store.moc"
