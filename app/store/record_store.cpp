#include "store/record_store.h"

#include "store/record_tables.h"
#include "store/sqlite_statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cstdio>
#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcStore, "tessory.store")

namespace {

constexpr QByteArrayView kSqliteMagic("SQLite format 3\0", 16);

// Reads the SQLite header ourselves so that a file that is not ours never reaches
// SQLite, which could otherwise write to it (hot-journal recovery, header updates).
void checkHeader(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw StoreError(QStringLiteral("无法读取数据库文件 %1：%2").arg(path, file.errorString()));
    if (file.size() == 0)
        throw StoreError(QStringLiteral("数据库文件 %1 是空文件，不是本应用的数据库").arg(path));
    const QByteArray header = file.read(100);
    if (header.size() < 100 || !header.startsWith(kSqliteMagic))
        throw StoreError(QStringLiteral("文件 %1 不是本应用的数据库").arg(path));
    const auto *bytes = reinterpret_cast<const uchar *>(header.constData());
    const qint32 userVersion = qFromBigEndian<qint32>(bytes + 60);
    const qint32 applicationId = qFromBigEndian<qint32>(bytes + 68);
    if (applicationId != RecordStore::kApplicationId)
        throw StoreError(QStringLiteral("文件 %1 是其他程序的数据库，不是本应用的数据库").arg(path));
    if (userVersion > RecordStore::kSchemaVersion) {
        throw StoreError(QStringLiteral("数据库 %1 来自更新版本的应用（数据格式 %2，本版本支持到 %3），"
                                        "请升级应用后再打开；文件未做任何改动")
                             .arg(path)
                             .arg(userVersion)
                             .arg(RecordStore::kSchemaVersion));
    }
}

sqlite3 *openConnection(const QString &path, int flags)
{
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const QString message = sqliteReason(db);
        sqlite3_close(db);
        throw StoreError(QStringLiteral("无法打开数据库 %1：%2").arg(path, message));
    }
    sqlite3_extended_result_codes(db, 1);
    // A previous store still finishing a transaction after a re-open may hold the lock
    // briefly; waiting a little beats failing the user's write.
    sqlite3_busy_timeout(db, 2000);
    return db;
}

void execOn(sqlite3 *db, const char *sql)
{
    if (sqlite3_exec(db, sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw StoreError(QStringLiteral("数据库操作失败：%1").arg(sqliteReason(db)));
}

// Ends a write transaction that did not commit. Returns SQLite's complaint when the
// transaction could not be undone, empty when it was (or none was open).
QString rollbackOn(sqlite3 *db)
{
    if (sqlite3_get_autocommit(db))
        return {};
    if (sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK)
        return {};
    return sqliteReason(db);
}

// A moment of a version-1 file: microseconds of an instant, which that version made from
// the wall-clock fields in the machine's zone and read back the same way. Reading it in
// the machine's zone therefore gives back exactly what the user entered and saw (a fixed
// UTC+8 would move every moment of China's 1986–1991 summer times by an hour).
void v1MomentText(sqlite3_context *context, int, sqlite3_value **args)
{
    if (sqlite3_value_type(args[0]) != SQLITE_INTEGER) {
        sqlite3_result_null(context);
        return;
    }
    const QDateTime local = sqlcell::fromMicros(sqlite3_value_int64(args[0])).toLocalTime();
    const WallClock clock(local.date().year(), local.date().month(), local.date().day(), local.time().hour(),
                          local.time().minute(), local.time().second());
    if (!clock.isValid()) {
        sqlite3_result_null(context);
        return;
    }
    const QByteArray text = clock.toString().toLatin1();
    sqlite3_result_text(context, text.constData(), int(text.size()), SQLITE_TRANSIENT);
}

} // namespace

RecordStore &WriteTxn::store() const
{
    if (!m_open)
        throw StoreError(QStringLiteral("写入事务已结束"));
    return *m_store;
}

QList<RecordKind> WriteTxn::touchedKinds() const
{
    QList<RecordKind> kinds;
    for (RecordKind kind : kAllRecordKinds)
        if (m_touched[std::size_t(kind)])
            kinds.append(kind);
    return kinds;
}

template<ChartRecord Record>
qint64 WriteTxn::put(const Record &record)
{
    const qint64 id = store().putRecord(record);
    touch(RecordKindOf<Record>::kind);
    return id;
}

qint64 WriteTxn::put(const Setting &record) { return store().putRecord(record); }
qint64 WriteTxn::put(const CloudPending &record) { return store().putRecord(record); }

template<ChartRecord Record>
QList<qint64> WriteTxn::putAll(const QList<Record> &records)
{
    QList<qint64> ids;
    ids.reserve(records.size());
    for (const Record &record : records)
        ids.append(put(record));
    return ids;
}

template<typename Record>
bool WriteTxn::remove(qint64 id)
{
    const bool removed = store().removeRow(tableName<Record>(), id);
    if constexpr (ChartRecord<Record>) {
        if (removed)
            touch(RecordKindOf<Record>::kind);
    }
    return removed;
}

template<typename Record>
void WriteTxn::clear()
{
    const bool removed = store().clearTable<Record>();
    if constexpr (ChartRecord<Record>) {
        if (removed)
            touch(RecordKindOf<Record>::kind);
    }
}

#define TESSORY_TXN_INSTANTIATE(Record)                                                                                \
    template qint64 WriteTxn::put<Record>(const Record &);                                                            \
    template QList<qint64> WriteTxn::putAll<Record>(const QList<Record> &);                                           \
    template bool WriteTxn::remove<Record>(qint64);                                                                   \
    template void WriteTxn::clear<Record>();
TESSORY_FOR_EACH_RECORD_TYPE(TESSORY_TXN_INSTANTIATE)
#undef TESSORY_TXN_INSTANTIATE
template bool WriteTxn::remove<Setting>(qint64);
template bool WriteTxn::remove<CloudPending>(qint64);
template void WriteTxn::clear<Setting>();

RecordStore::RecordStore(sqlite3 *db, QString path) : m_db(db), m_path(std::move(path)), m_queue(this) {}

RecordStore::~RecordStore()
{
    dropStatements();
    sqlite3_close_v2(m_db);
    qCInfo(lcStore).noquote() << "数据库已关闭:" << m_path;
}

void RecordStore::createFresh(const QString &path)
{
    // Built under a temporary name and renamed into place, so a crash part-way never
    // leaves a half-made (or empty) file under the real name.
    const QString building = path + QStringLiteral(".creating");
    QFile::remove(building);
    QFile::remove(building + QStringLiteral("-journal"));
    sqlite3 *db = openConnection(building, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    try {
        execOn(db, "BEGIN IMMEDIATE");
        execOn(db, currentSchemaSql().toUtf8().constData());
        execOn(db, QByteArray("PRAGMA application_id = ").append(QByteArray::number(kApplicationId)).constData());
        execOn(db, QByteArray("PRAGMA user_version = ").append(QByteArray::number(kSchemaVersion)).constData());
        execOn(db, "COMMIT");
    } catch (...) {
        if (const QString failed = rollbackOn(db); !failed.isEmpty())
            qCWarning(lcStore).noquote() << "撤销建库失败:" << failed; // the file is removed below
        sqlite3_close_v2(db);
        QFile::remove(building);
        throw;
    }
    sqlite3_close_v2(db);
    if (std::rename(QFile::encodeName(building).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(building);
        throw StoreError(QStringLiteral("无法创建数据库文件 %1").arg(path));
    }
    qCInfo(lcStore).noquote() << "已创建新数据库:" << path;
}

void RecordStore::checkFileHeader(const QString &path)
{
    checkHeader(path);
}

std::shared_ptr<RecordStore> RecordStore::open(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        if (!QDir().mkpath(info.absolutePath()))
            throw StoreError(QStringLiteral("无法创建目录 %1").arg(info.absolutePath()));
        createFresh(path);
    } else if (!info.isFile()) {
        throw StoreError(QStringLiteral("%1 不是文件，无法作为数据库打开").arg(path));
    }
    checkHeader(path);

    sqlite3 *db = openConnection(path, SQLITE_OPEN_READWRITE);
    std::shared_ptr<RecordStore> store(new RecordStore(db, path));
    registerQueryFunctions(db);
    // Rollback journal rather than WAL: committed data then always lives in the one
    // .vesk file, which the backup copies as a whole; FULL sync for the same reason.
    // PERSIST keeps the journal file between transactions: creating and deleting it on
    // every commit cost about 20 ms per write here, PERSIST about 1 ms, same guarantee.
    store->exec("PRAGMA journal_mode = PERSIST");
    store->exec("PRAGMA journal_size_limit = 4194304");
    store->exec("PRAGMA synchronous = FULL");
    store->exec("PRAGMA cache_size = -16384");
    store->checkSchema();
    qCInfo(lcStore).noquote() << "打开数据库:" << path;
    return store;
}

void RecordStore::checkSchema()
{
    // The header passed; now make sure the tables we need are really there (a damaged
    // or hand-edited file fails here instead of at the first list load).
    SqlStatement &tables = statement(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    tables.reset();
    QStringList names;
    while (tables.step())
        names.append(tables.text(0));
    QList<const char *> neededTables;
    forEachRecordType([&]<typename Record>(std::type_identity<Record>) { neededTables.append(tableName<Record>()); });
    neededTables.append(tableName<Setting>());
    for (const char *needed : std::as_const(neededTables)) {
        if (!names.contains(QLatin1StringView(needed)))
            throw StoreError(QStringLiteral("数据库 %1 缺少数据表 %2，文件可能已损坏").arg(m_path, QLatin1StringView(needed)));
    }
    const int version = userVersion();
    if (version < kSchemaVersion) {
        migrate(version);
        return;
    }
    if (!names.contains(QLatin1StringView(tableName<CloudPending>())))
        throw StoreError(QStringLiteral("数据库 %1 缺少数据表 %2，文件可能已损坏").arg(m_path, QLatin1StringView(tableName<CloudPending>())));
    // A search index without its triggers would silently fall behind the table.
    SqlStatement &triggers = statement(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'"));
    while (triggers.step())
        names.append(triggers.text(0));
    triggers.reset();
    QStringList searchTables;
    forEachRecordType([&]<typename Record>(std::type_identity<Record>) {
        searchTables.append(RecordTable<Record>::description().searchTable());
    });
    for (const QString &index : std::as_const(searchTables)) {
        for (const QString &needed : {index, index + QStringLiteral("_insert"), index + QStringLiteral("_delete"),
                                      index + QStringLiteral("_update")}) {
            if (!names.contains(needed))
                throw StoreError(QStringLiteral("数据库 %1 缺少搜索索引 %2，文件可能已损坏").arg(m_path, needed));
        }
    }
}

int RecordStore::userVersion()
{
    SqlStatement &s = statement(QStringLiteral("PRAGMA user_version"));
    s.step();
    const int version = int(s.int64(0));
    s.reset();
    return version;
}

void RecordStore::migrate(int fromVersion)
{
    // Each step is written against the layout it starts from (the columns are read from
    // the old table itself); the tables it builds are those of the current descriptions,
    // so when a later version changes a table a step must pin its own target layout.
    if (fromVersion < 1 || fromVersion >= kSchemaVersion)
        throw StoreError(QStringLiteral("数据库 %1 的数据格式 %2 无法升级").arg(m_path).arg(fromVersion));
    dropStatements(); // the cached statements refer to tables about to be rebuilt
    if (sqlite3_create_function_v2(m_db, "tessory_v1_moment", 1, SQLITE_UTF8, nullptr, v1MomentText, nullptr,
                                   nullptr, nullptr)
        != SQLITE_OK) {
        throw StoreError(QStringLiteral("数据库升级失败：%1").arg(sqliteReason(m_db)));
    }
    exec("BEGIN IMMEDIATE");
    try {
        if (fromVersion < 2) {
            upgradeTable(tableName<Bazi>(), RecordTable<Bazi>::description().createSql());
            upgradeTable(tableName<Liuyao>(), RecordTable<Liuyao>::description().createSql());
            upgradeTable(tableName<Qimen>(), RecordTable<Qimen>::description().createSql());
        }
        if (fromVersion < 3)
            exec(RecordTable<CloudPending>::description().createSql().toUtf8().constData());
        if (fromVersion < 4) {
            addSearchIndex(RecordTable<Bazi>::description().searchTable(), RecordTable<Bazi>::description().searchSql());
            addSearchIndex(RecordTable<Liuyao>::description().searchTable(), RecordTable<Liuyao>::description().searchSql());
            addSearchIndex(RecordTable<Qimen>::description().searchTable(), RecordTable<Qimen>::description().searchSql());
        }
        // A file from before version 2 got its tables rebuilt in today's layout above, the
        // column included; the step adds it only where it is missing.
        if (fromVersion < 5)
            addMissingColumns(tableName<Bazi>(), {QStringLiteral("hourUnknown INTEGER")});
        exec(QByteArray("PRAGMA user_version = ").append(QByteArray::number(kSchemaVersion)).constData());
        exec("COMMIT");
    } catch (const StoreError &error) {
        dropStatements();
        rollback();
        throw StoreError(QStringLiteral("数据库 %1 升级失败，文件保持原样：%2").arg(m_path, error.message()));
    }
    dropStatements();
    qCInfo(lcStore).noquote() << "数据库已升级到数据格式" << kSchemaVersion << ":" << m_path;
}

void RecordStore::upgradeTable(const char *table, const QString &createSql)
{
    const QString name = QLatin1StringView(table);
    const QString old = name + QStringLiteral("_v1");
    const QStringList columns = tableColumns(name);
    QStringList indexes;
    {
        SqlStatement list(m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = '%1' "
                                               "AND sql IS NOT NULL").arg(name));
        while (list.step())
            indexes.append(list.text(0));
    }
    for (const QString &index : indexes)
        exec(QStringLiteral("DROP INDEX %1").arg(index).toUtf8().constData());
    exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(name, old).toUtf8().constData());
    exec(createSql.toUtf8().constData());
    QStringList values;
    for (const QString &column : columns) {
        const bool moment = column == QLatin1StringView("date") || column == QLatin1StringView("randomDate");
        values.append(moment ? QStringLiteral("tessory_v1_moment(%1)").arg(column) : column);
    }
    exec(QStringLiteral("INSERT INTO %1(%2) SELECT %3 FROM %4")
             .arg(name, columns.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")), old)
             .toUtf8()
             .constData());
    exec(QStringLiteral("DROP TABLE %1").arg(old).toUtf8().constData());
}

QStringList RecordStore::tableColumns(const QString &table)
{
    QStringList columns;
    SqlStatement info(m_db, QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table));
    while (info.step())
        columns.append(info.text(0));
    return columns;
}

void RecordStore::addMissingColumns(const char *table, const QStringList &columnDefinitions)
{
    const QString name = QLatin1StringView(table);
    const QStringList columns = tableColumns(name);
    // ADD COLUMN appends, as the current layout has it: a new column is always the last.
    // Old rows read NULL there, which reads as the field's default.
    for (const QString &definition : columnDefinitions) {
        if (!columns.contains(definition.section(u' ', 0, 0)))
            exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(name, definition).toUtf8().constData());
    }
}

void RecordStore::addSearchIndex(const QString &index, const QString &createSql)
{
    exec(createSql.toUtf8().constData());
    exec(QStringLiteral("INSERT INTO %1(%1) VALUES ('rebuild')").arg(index).toUtf8().constData());
}

SqlStatement &RecordStore::statement(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it == m_statements.end())
        it = m_statements.insert(sql, std::make_shared<SqlStatement>(m_db, sql));
    return it.value()->reset();
}

void RecordStore::dropStatements()
{
    m_putStatements.fill(nullptr);
    m_statements.clear();
}

namespace {
template<typename Record>
constexpr std::size_t putSlot()
{
    if constexpr (ChartRecord<Record>)
        return std::size_t(RecordKindOf<Record>::kind);
    else if constexpr (std::is_same_v<Record, Setting>)
        return kAllRecordKinds.size();
    else
        return kAllRecordKinds.size() + 1;
}
} // namespace

template<typename Record>
SqlStatement &RecordStore::putStatement()
{
    static_assert(putSlot<CloudPending>() < std::tuple_size_v<decltype(m_putStatements)>);
    SqlStatement *&slot = m_putStatements[putSlot<Record>()];
    if (slot)
        return slot->rewind();
    const QStringList columns = RecordTable<Record>::description().columnNames();
    // A record kind replaces its row in place (an UPDATE, which its search index's
    // triggers follow); REPLACE would delete it first without firing the delete trigger
    // unless recursive triggers are on. A Setting replaces the row with its key.
    const bool byId = !RecordTable<Record>::description().search.isEmpty();
    QString sql = QStringLiteral("INSERT%1 INTO %2(id, %3) VALUES(?")
                      .arg(byId ? QString() : QStringLiteral(" OR REPLACE"), QLatin1StringView(tableName<Record>()),
                           columns.join(QStringLiteral(", ")));
    for (qsizetype i = 0; i < columns.size(); ++i)
        sql += QStringLiteral(", ?");
    sql += QLatin1Char(')');
    if (byId) {
        QStringList assignments;
        for (const QString &column : columns)
            assignments.append(QStringLiteral("%1 = excluded.%1").arg(column));
        sql += QStringLiteral(" ON CONFLICT(id) DO UPDATE SET ") + assignments.join(QStringLiteral(", "));
    }
    slot = &statement(sql);
    return *slot;
}

void RecordStore::exec(const char *sql)
{
    execOn(m_db, sql);
}

void RecordStore::rollback()
{
    if (const QString failed = rollbackOn(m_db); !failed.isEmpty()) {
        qCCritical(lcStore).noquote() << "撤销写入失败:" << failed;
        throw StoreError(QStringLiteral("写入失败，且无法撤销已做的改动：%1").arg(failed));
    }
}

QCoro::Task<void> RecordStore::write(std::function<QCoro::Task<void>(WriteTxn &)> action)
{
    // Keeps this store alive while we wait, even if the handle moves on to another file.
    const std::shared_ptr<RecordStore> self = shared_from_this();
    co_await m_queue.acquire();
    WriteQueue::Lock lock(m_queue);

    exec("BEGIN IMMEDIATE");
    WriteTxn txn(this);
    m_txn = &txn;
    try {
        co_await action(txn);
        txn.m_open = false;
        m_txn = nullptr;
        exec("COMMIT");
    } catch (...) {
        txn.m_open = false;
        m_txn = nullptr;
        rollback(); // a failed undo replaces the action's error: the caller must hear of it
        throw;
    }
    // Outside the try: a listener's failure is not the transaction's, which has committed.
    if (const QList<RecordKind> kinds = txn.touchedKinds(); !kinds.isEmpty())
        emit committed(kinds);
}

template<typename Record>
qint64 RecordStore::putRecord(const Record &record)
{
    using Table = RecordTable<Record>;
    SqlStatement &s = putStatement<Record>();
    const auto &fields = Table::fieldsOf(record);
    if (fields.id == kAutoId)
        s.bindNull(1);
    else
        s.bind(1, fields.id);
    Table::description().bind(s, fields);
    s.step();
    // An update in place leaves the last inserted rowid as it was.
    if (fields.id != kAutoId && !Table::description().search.isEmpty())
        return fields.id;
    return sqlite3_last_insert_rowid(m_db);
}

bool RecordStore::removeRow(const char *table, qint64 id)
{
    SqlStatement &s = statement(QStringLiteral("DELETE FROM %1 WHERE id = ?").arg(QLatin1StringView(table)));
    s.bind(1, id);
    s.step();
    return sqlite3_changes(m_db) > 0;
}

template<typename Record>
bool RecordStore::clearTable()
{
    const auto &description = RecordTable<Record>::description();
    const QString table = QLatin1StringView(description.name);
    if (description.search.isEmpty()) {
        statement(QStringLiteral("DELETE FROM %1").arg(table)).step();
        return sqlite3_changes(m_db) > 0;
    }
    // Row by row, the delete trigger would take each row out of the index (100,000 BaZi
    // took seconds); without it the DELETE empties the table at once and one 'delete-all'
    // the index. The trigger is back before the transaction ends, so no other write ever
    // sees the table without it.
    const QString index = description.searchTable();
    exec(QStringLiteral("DROP TRIGGER %1_delete").arg(index).toUtf8().constData());
    exec(QStringLiteral("DELETE FROM %1").arg(table).toUtf8().constData());
    const bool removed = sqlite3_changes(m_db) > 0;
    exec(QStringLiteral("INSERT INTO %1(%1) VALUES ('delete-all')").arg(index).toUtf8().constData());
    exec(description.searchDeleteTriggerSql().toUtf8().constData());
    return removed;
}

namespace {
template<typename Record>
QueryCompiler compilerFor()
{
    static const SearchDescription search{RecordTable<Record>::description().searchTable(),
                                          RecordTable<Record>::description().search};
    return QueryCompiler(QStringList{QStringLiteral("id")} + RecordTable<Record>::description().columnNames(), &search);
}

template<typename Record>
Record readRecord(const SqlStatement &s)
{
    return RecordTable<Record>::make(RecordTable<Record>::description().read(s));
}

template<typename Record>
QString selectSql(const Query &query, QVariantList &values)
{
    const QueryCompiler compiler = compilerFor<Record>();
    QString sql = QStringLiteral("SELECT id, %1 FROM %2")
                      .arg(RecordTable<Record>::description().columnNames().join(QStringLiteral(", ")),
                           QLatin1StringView(tableName<Record>()));
    sql += compiler.whereClause(query.where, values);
    sql += compiler.orderClause(query.orderBy);
    if (query.limit)
        sql += QStringLiteral(" LIMIT %1").arg(qMax(0, *query.limit));
    return sql;
}
} // namespace

template<typename Record>
QList<Record> RecordStore::findAll(const Query &query)
{
    QVariantList values;
    SqlStatement &s = statement(selectSql<Record>(query, values));
    for (int i = 0; i < values.size(); ++i)
        s.bindVariant(i + 1, values[i]);
    QList<Record> records;
    while (s.step())
        records.append(readRecord<Record>(s));
    s.reset();
    return records;
}

template<typename Record>
QList<qint64> RecordStore::findIds(const Query &query)
{
    QVariantList values;
    const QueryCompiler compiler = compilerFor<Record>();
    QString sql = QStringLiteral("SELECT id FROM %1").arg(QLatin1StringView(tableName<Record>()));
    sql += compiler.whereClause(query.where, values);
    sql += compiler.orderClause(query.orderBy);
    if (query.limit)
        sql += QStringLiteral(" LIMIT %1").arg(qMax(0, *query.limit));
    SqlStatement &s = statement(sql);
    for (int i = 0; i < values.size(); ++i)
        s.bindVariant(i + 1, values[i]);
    QList<qint64> ids;
    while (s.step())
        ids.append(s.int64(0));
    s.reset();
    return ids;
}

template<typename Record>
QList<std::optional<Record>> RecordStore::findByIds(const QList<qint64> &ids)
{
    // One statement shape per page size keeps the statement cache small.
    constexpr int kPage = 64;
    static const QString sql = [] {
        QString text = QStringLiteral("SELECT id, %1 FROM %2 WHERE id IN (?")
                           .arg(RecordTable<Record>::description().columnNames().join(QStringLiteral(", ")),
                                QLatin1StringView(tableName<Record>()));
        for (int i = 1; i < kPage; ++i)
            text += QStringLiteral(", ?");
        return text + QLatin1Char(')');
    }();
    QHash<qint64, Record> found;
    for (qsizetype from = 0; from < ids.size(); from += kPage) {
        SqlStatement &s = statement(sql);
        for (int i = 0; i < kPage; ++i)
            s.bind(i + 1, ids[qMin(from + i, ids.size() - 1)]);
        while (s.step()) {
            Record record = readRecord<Record>(s);
            found.insert(s.int64(0), std::move(record));
        }
        s.reset();
    }
    QList<std::optional<Record>> out;
    out.reserve(ids.size());
    for (qint64 id : ids) {
        const auto it = found.constFind(id);
        out.append(it == found.constEnd() ? std::nullopt : std::optional<Record>(*it));
    }
    return out;
}

template<typename Record>
std::optional<Record> RecordStore::findFirst(const Query &query)
{
    Query first = query;
    first.limit = 1;
    QList<Record> records = findAll<Record>(first);
    if (records.isEmpty())
        return std::nullopt;
    return records.first();
}

template<typename Record>
qint64 RecordStore::count(const Condition &where)
{
    QVariantList values;
    const QueryCompiler compiler = compilerFor<Record>();
    const QString sql = QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1StringView(tableName<Record>()))
        + compiler.whereClause(where, values);
    SqlStatement &s = statement(sql);
    for (int i = 0; i < values.size(); ++i)
        s.bindVariant(i + 1, values[i]);
    s.step();
    const qint64 n = s.int64(0);
    s.reset();
    return n;
}

#define TESSORY_STORE_INSTANTIATE(Record)                                                                              \
    template QList<Record> RecordStore::findAll<Record>(const Query &);                                               \
    template std::optional<Record> RecordStore::findFirst<Record>(const Query &);                                     \
    template QList<qint64> RecordStore::findIds<Record>(const Query &);                                               \
    template QList<std::optional<Record>> RecordStore::findByIds<Record>(const QList<qint64> &);                      \
    template qint64 RecordStore::count<Record>(const Condition &);

TESSORY_FOR_EACH_RECORD_TYPE(TESSORY_STORE_INSTANTIATE)
TESSORY_STORE_INSTANTIATE(Setting)
TESSORY_STORE_INSTANTIATE(CloudPending)
