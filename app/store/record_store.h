#pragma once

#include "model/cloud_pending.h"
#include "model/record_kind.h"
#include "model/record_kind.h"
#include "model/setting.h"
#include "store/store_error.h"
#include "store/store_query.h"
#include "store/write_queue.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QLoggingCategory>
#include <QObject>

#include <array>
#include <functional>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcStore)

struct sqlite3;
class SqlStatement;
class RecordStore;

// Write access to the store, valid only inside the action of RecordStore::write.
class WriteTxn {
public:
    // Inserts (automatic id) or replaces the record with the same id; returns the id.
    // A Setting replaces the row with the same key.
    template<ChartRecord Record>
    qint64 put(const Record &record);
    qint64 put(const Setting &record);
    qint64 put(const CloudPending &record);
    // The same for a list, ids in input order.
    template<ChartRecord Record>
    QList<qint64> putAll(const QList<Record> &records);
    template<ChartRecord Record>
    QList<qint64> putAll(std::initializer_list<Record> records)
    {
        return putAll(QList<Record>(records));
    }

    // Removes the record with that id, if any; true when one was removed.
    template<typename Record>
    bool remove(qint64 id);
    // Removes every record of the kind.
    template<typename Record>
    void clear();

private:
    friend class RecordStore;
    explicit WriteTxn(RecordStore *store) : m_store(store) {}
    RecordStore &store() const;
    // Remembers that a row of the kind was written, for RecordStore::committed.
    void touch(RecordKind kind) { m_touched[std::size_t(kind)] = true; }
    QList<RecordKind> touchedKinds() const;
    RecordStore *m_store;
    bool m_open = true;
    std::array<bool, kAllRecordKinds.size()> m_touched{};
};

// One open store file: a SQLite database with the tables "Bazi", "Liuyao", "Qimen" and
// "Setting". Reads are immediate; writes go through `write`, one transaction at a time.
// Everything runs on the thread that opened it.
class RecordStore : public QObject, public std::enable_shared_from_this<RecordStore> {
    Q_OBJECT

public:
    // Our mark in the SQLite header ("TSRY"); a database without it is not ours.
    static constexpr qint32 kApplicationId = 0x54535259;
    // The schema this build writes; a file with a higher version is refused untouched, an
    // older one is upgraded on opening (see migrate). Version 2: moments are wall-clock text.
    // Version 3: the table of cloud writes still to be sent. Version 4: each record kind's
    // trigram index of its search fields, kept by triggers. Version 5: the BaZi record's
    // hourUnknown column.
    static constexpr int kSchemaVersion = 5;

    // Opens the store file at `path`, creating it when missing. An existing file is
    // checked before anything is written to it: one that is not a store of ours (empty,
    // not SQLite, another application's database) or that comes from a newer version is
    // refused with a StoreError and left byte-for-byte unchanged. A file of an older
    // version is upgraded in one transaction: all of it or, on failure, none.
    static std::shared_ptr<RecordStore> open(const QString &path);
    // The first check of `open`, alone: throws StoreError when the file's SQLite header
    // says it is not a store of ours or comes from a newer version. Reads 100 bytes.
    static void checkFileHeader(const QString &path);

    ~RecordStore() override;

    QString path() const { return m_path; }

    // Runs `action` in one write transaction once every earlier transaction has ended.
    // An exception from the action (or from the commit) undoes all its writes and is
    // rethrown to the caller.
    QCoro::Task<void> write(std::function<QCoro::Task<void>(WriteTxn &)> action);

    template<typename Record>
    QList<Record> findAll(const Query &query = {});
    template<typename Record>
    std::optional<Record> findFirst(const Query &query = {});
    // Only the ids, in query order: cheap enough for 100,000 rows, and the conditions
    // of the lists are answered from their covering indexes.
    template<typename Record>
    QList<qint64> findIds(const Query &query = {});
    // The records with these ids, in the given order; absent for an id not stored.
    template<typename Record>
    QList<std::optional<Record>> findByIds(const QList<qint64> &ids);
    template<typename Record>
    qint64 count(const Condition &where = {});

    bool inTransaction() const { return m_txn != nullptr; }

signals:
    // After each write transaction that committed and changed rows of a record kind: those
    // kinds, once each, in kAllRecordKinds order. Emitted on this store's thread once the
    // commit has succeeded, before `write` returns to its caller; a transaction that rolled
    // back, or changed no record, emits nothing. Every writer goes through `write`, so
    // whoever listens here hears of every change made through this store.
    void committed(const QList<RecordKind> &kinds);

private:
    friend class WriteTxn;

    RecordStore(sqlite3 *db, QString path);
    static void createFresh(const QString &path);
    void checkSchema();
    void migrate(int fromVersion);
    void upgradeTable(const char *table, const QString &createSql);
    void addSearchIndex(const QString &index, const QString &createSql);
    void addMissingColumns(const char *table, const QStringList &columnDefinitions);
    // The column names of `table`, in their order (a name the code gives, never the user's).
    QStringList tableColumns(const QString &table);
    int userVersion();

    SqlStatement &statement(const QString &sql);
    // The insert-or-replace of a record kind, looked up once rather than by its text for
    // every record written.
    template<typename Record>
    SqlStatement &putStatement();
    void dropStatements();
    void exec(const char *sql);
    // Ends a write transaction that did not commit; throws when SQLite cannot undo it.
    void rollback();

    template<typename Record>
    qint64 putRecord(const Record &record);
    bool removeRow(const char *table, qint64 id);
    // Gives whether rows were removed.
    template<typename Record>
    bool clearTable();

    sqlite3 *m_db = nullptr;
    QString m_path;
    WriteQueue m_queue;
    WriteTxn *m_txn = nullptr;
    QHash<QString, std::shared_ptr<SqlStatement>> m_statements;
    // One per chart kind, then Setting and CloudPending; into m_statements.
    std::array<SqlStatement *, kAllRecordKinds.size() + 2> m_putStatements{};
};
