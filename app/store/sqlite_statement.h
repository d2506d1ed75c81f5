#pragma once

#include "model/wall_clock.h"

#include <QDateTime>
#include <QString>
#include <QStringEncoder>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <sqlite3.h>
#include <vector>

// Conversions between record values and SQLite cells. Instants (createdAt, updatedAt) are
// INTEGER microseconds since the Unix epoch; QDateTime holds milliseconds, so the last three
// digits are always zero when we write and dropped when we read. Wall-clock moments are
// TEXT "YYYY-MM-DD HH:MM:SS", which sorts and compares as the moments do.
namespace sqlcell {

qint64 toMicros(const QDateTime &moment);
QDateTime fromMicros(qint64 micros); // in UTC
// The stored text of a moment; absent for anything that is not a valid one.
std::optional<WallClock> wallClockFromUtf8(const char *utf8, int bytes);
// A JSON array of strings, escaping only what JSON requires (see store_query.cpp: the
// tag search depends on tags appearing verbatim otherwise).
QByteArray encodeTextList(const QStringList &list);
// The same, written over `out` (whose buffer is reused).
void encodeTextListInto(QByteArray &out, const QStringList &list);
// Absent for anything that is not a JSON array; non-string elements are skipped.
std::optional<QStringList> decodeTextList(const char *utf8, int bytes);

} // namespace sqlcell

// Why SQLite refused the last call on `db`, for a person: the usual causes (another program
// writing, a read-only file, a full disk) in words, SQLite's own text after them for the
// record.
QString sqliteReason(sqlite3 *db);

// A prepared statement kept for the connection's lifetime. Parameters and columns are
// counted from 1 and 0 respectively, as SQLite does. Every bind is checked: a value SQLite
// refuses (too big, bad index, out of memory) throws StoreError instead of silently
// storing NULL in its place.
class SqlStatement {
public:
    SqlStatement(sqlite3 *db, const QString &sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement &) = delete;
    SqlStatement &operator=(const SqlStatement &) = delete;

    // Clears the bindings and the previous run; called before every use.
    SqlStatement &reset();
    // Only ends the previous run, keeping the bindings: for a statement whose every
    // parameter is bound again before each run.
    SqlStatement &rewind();

    void bindNull(int index);
    void bind(int index, qint64 value);
    void bind(int index, double value);
    void bind(int index, const QString &value);
    void bindUtf8(int index, const QByteArray &value);
    void bind(int index, const QDateTime &value);   // an instant
    void bind(int index, const WallClock &value);   // a moment, as its text
    void bind(int index, const QStringList &value);
    // Any value of a query condition.
    void bindVariant(int index, const QVariant &value);
    template<typename T>
    void bind(int index, const std::optional<T> &value)
    {
        if (value)
            bind(index, *value);
        else
            bindNull(index);
    }
    void bind(int index, bool value) { bind(index, qint64(value ? 1 : 0)); }

    // Returns true while rows come; false when done; throws StoreError on failure.
    bool step();

    bool isNull(int column) const;
    qint64 int64(int column) const;
    std::optional<qint64> optInt64(int column) const;
    std::optional<bool> optBool(int column) const;
    std::optional<double> optDouble(int column) const;
    QString text(int column) const; // absent reads as ""
    std::optional<QString> optText(int column) const;
    std::optional<QDateTime> optDateTime(int column) const;
    std::optional<WallClock> optWallClock(int column) const;
    std::optional<QStringList> optTextList(int column) const;

private:
    void check(int rc, int index) const;
    // The bytes of a text parameter live here until it is bound again, so SQLite reads
    // them in place (no copy per bind) and the buffers are reused row after row.
    QByteArray &bytesOf(int index);
    void bindBytesOf(int index);

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    std::vector<QByteArray> m_bytes;
    QStringEncoder m_utf8{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
};
