/*
 * Converts values between Qt types and SQLite cells, and runs a prepared statement again and
 * again. A caller resets or rewinds the statement, binds its parameters, calls step until it
 * returns false, and reads columns between steps. Text is encoded into one buffer per parameter,
 * which SQLite reads in place, so binding and running share that memory. Refused binds and failed
 * steps throw StoreError, while a moment or list that cannot be decoded reads as absent.
 */
#include "store/sqlite_statement.h"

#include "store/store_error.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cstring>
#include <limits>

namespace sqlcell {

qint64 toMicros(const QDateTime &moment)
{
    const qint64 ms = moment.toMSecsSinceEpoch();
    // Beyond ±292,000 years the product overflows; such a moment is input noise anyway.
    constexpr qint64 limit = std::numeric_limits<qint64>::max() / 1000;
    // The clamp comes before the multiplication, so the product fits at both ends.
    return std::clamp(ms, -limit, limit) * 1000;
}

QDateTime fromMicros(qint64 micros)
{
    // For -1500 the division gives -1 and the remainder is negative, so the result is -2; division
    // alone would round towards zero, to a later moment. -2000 has no remainder and stays -2.
    const qint64 ms = micros / 1000 - (micros % 1000 < 0 ? 1 : 0); // floor, also before 1970
    return QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
}

std::optional<WallClock> wallClockFromUtf8(const char *utf8, int bytes)
{
    // What we write ourselves is read without a general parser: this runs for every row
    // a list shows.
    const auto digits = [utf8](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            if (utf8[i] < '0' || utf8[i] > '9')
                return -1;
            value = value * 10 + (utf8[i] - '0');
        }
        return value;
    };
    // The length is tested first, which keeps every fixed position in range. "2024-03-05 07:08:09"
    // gives 2024 from position 0, 3 from position 5 and 9 from position 17. Text of this shape
    // that is no valid moment is absent at once, without trying the general parser.
    if (bytes == 19 && utf8[4] == '-' && utf8[7] == '-' && utf8[10] == ' ' && utf8[13] == ':' && utf8[16] == ':') {
        const WallClock clock(digits(0, 4), digits(5, 2), digits(8, 2), digits(11, 2), digits(14, 2), digits(17, 2));
        return clock.isValid() ? std::optional(clock) : std::nullopt;
    }
    return WallClock::fromText(QString::fromUtf8(utf8, bytes));
}

void encodeTextListInto(QByteArray &out, const QStringList &list)
{
    // One per call: an encoder keeps state, and stores may write on more than one thread.
    QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    // An upper bound for unescaped output: two brackets, then for each item three bytes per UTF-16
    // unit, two quotes and a comma. "ab" and "c" reserve 2 + 9 + 6 = 17 bytes and use 10. A
    // surrogate pair needs four bytes and has six.
    qsizetype room = 2;
    for (const QString &item : list)
        room += 3 * item.size() + 3;
    out.resize(room);
    char *p = out.data();
    *p++ = '[';
    for (qsizetype i = 0; i < list.size(); ++i) {
        if (i)
            *p++ = ',';
        *p++ = '"';
        char *const start = p;
        p = utf8.appendToBuffer(p, list[i]);
        // Bytes of multi-byte characters are 0x80 or above and must not count as control
        // characters; without the cast they would be negative where char is signed.
        const bool plain = std::none_of(start, p, [](char c) {
            return c == '"' || c == '\\' || static_cast<unsigned char>(c) < 0x20;
        });
        if (!plain) {
            // Rare: escape this one item through a side buffer.
            const QByteArray raw(start, p - start);
            QByteArray escaped;
            for (const char c : raw) {
                const auto u = static_cast<unsigned char>(c);
                if (c == '"' || c == '\\') {
                    escaped.append('\\').append(c);
                } else if (u < 0x20) {
                    static const char hex[] = "0123456789abcdef";
                    escaped.append("\\u00").append(hex[u >> 4]).append(hex[u & 15]);
                } else {
                    escaped.append(c);
                }
            }
            // resize may move the buffer, so the item's start is kept as an offset and p is
            // rebuilt from it. Growing by the full escaped length leaves the room reserved for
            // later items intact.
            const qsizetype at = start - out.constData();
            out.resize(out.size() + escaped.size());
            p = out.data() + at;
            std::memcpy(p, escaped.constData(), size_t(escaped.size()));
            p += escaped.size();
        }
        *p++ = '"';
    }
    *p++ = ']';
    out.resize(p - out.constData());
}

QByteArray encodeTextList(const QStringList &list)
{
    QByteArray out;
    encodeTextListInto(out, list);
    return out;
}

std::optional<QStringList> decodeTextList(const char *utf8, int bytes)
{
    // A view of the caller's bytes, without a copy; the returned strings are decoded copies and do
    // not depend on it.
    const QByteArray raw = QByteArray::fromRawData(utf8, bytes);
    // Fast path for what we write ourselves when no tag needed escaping.
    if (raw.startsWith('[') && raw.endsWith(']') && !raw.contains('\\')) {
        if (raw == "[]")
            return QStringList();
        const QByteArray inner = raw.mid(1, raw.size() - 2);
        if (inner.startsWith('"') && inner.endsWith('"')) {
            // With no backslash present, a quote can only delimit. ["a","b"] loses its brackets
            // and outer quotes and splits into a, a comma, and b. A space after the comma makes
            // the middle part differ, and the JSON parser below takes over.
            const QList<QByteArray> parts = inner.mid(1, inner.size() - 2).split('"');
            // parts alternate: text, ",", text, ... — anything else is not our layout.
            bool ours = parts.size() % 2 == 1;
            QStringList list;
            for (qsizetype i = 0; ours && i < parts.size(); ++i) {
                if (i % 2 == 0)
                    list.append(QString::fromUtf8(parts[i]));
                else
                    ours = parts[i] == ",";
            }
            if (ours)
                return list;
        }
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(raw, &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue &value : doc.array()) {
        if (value.isString())
            list.append(value.toString());
    }
    return list;
}

} // namespace sqlcell

QString sqliteReason(sqlite3 *db)
{
    // SQLite leaves a null handle when it has no memory for the connection itself.
    if (!db)
        return QStringLiteral("内存不足");
    // Call this straight after the failure: the next call on the connection may replace both
    // message and code.
    const QString message = QString::fromUtf8(sqlite3_errmsg(db));
    const char *cause = nullptr;
    // The low byte is the primary code, so extended codes fall into the same cases: 778, a failed
    // write, becomes 10, SQLITE_IOERR.
    switch (sqlite3_errcode(db) & 0xFF) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        cause = "数据库正被其他程序写入，等待后仍未释放";
        break;
    case SQLITE_READONLY:
        cause = "数据库文件只读，无法写入";
        break;
    case SQLITE_FULL:
        cause = "磁盘空间已满";
        break;
    case SQLITE_IOERR:
        cause = "读写数据库文件出错（磁盘已满、超出文件大小限制或磁盘故障）";
        break;
    case SQLITE_CANTOPEN:
        cause = "无法打开数据库文件";
        break;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        cause = "数据库文件已损坏";
        break;
    case SQLITE_PERM:
    case SQLITE_AUTH:
        cause = "没有访问数据库文件的权限";
        break;
    case SQLITE_NOMEM:
        cause = "内存不足";
        break;
    default:
        return message;
    }
    // Both arguments go in at once, so a percent sign in SQLite's message is not taken for a
    // placeholder.
    return QStringLiteral("%1（%2）").arg(QString::fromUtf8(cause), message);
}

// The connection is borrowed, not owned, and must outlive the use of this statement. If preparing
// fails, m_stmt stays null and there is nothing to finalize.
SqlStatement::SqlStatement(sqlite3 *db, const QString &sql) : m_db(db)
{
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v3(db, text.constData(), int(text.size()), SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr)
        != SQLITE_OK) {
        throw StoreError(QStringLiteral("数据库语句无法执行：%1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
    }
    // Parameters count from 1, so slot 0 stays unused. The vector is never resized afterwards,
    // which keeps the slots in place.
    m_bytes.resize(size_t(sqlite3_bind_parameter_count(m_stmt)) + 1);
}

SqlStatement::~SqlStatement()
{
    sqlite3_finalize(m_stmt);
}

SqlStatement &SqlStatement::reset()
{
    // The result is ignored because it only repeats the error of the last step, which step has
    // already thrown.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
    return *this;
}

// A parameter not bound again keeps the value of the previous run, where reset would leave it
// NULL.
SqlStatement &SqlStatement::rewind()
{
    sqlite3_reset(m_stmt);
    return *this;
}

void SqlStatement::check(int rc, int index) const
{
    if (rc != SQLITE_OK) {
        throw StoreError(QStringLiteral("数据库参数 %1 无法写入：%2").arg(index).arg(QString::fromUtf8(sqlite3_errstr(rc))));
    }
}

void SqlStatement::bindNull(int index) { check(sqlite3_bind_null(m_stmt, index), index); }
void SqlStatement::bind(int index, qint64 value) { check(sqlite3_bind_int64(m_stmt, index, value), index); }
void SqlStatement::bind(int index, double value) { check(sqlite3_bind_double(m_stmt, index, value), index); }
void SqlStatement::bind(int index, const QDateTime &value)
{
    if (value.isValid())
        bind(index, sqlcell::toMicros(value));
    else
        bindNull(index);
}

QByteArray &SqlStatement::bytesOf(int index)
{
    // check throws for any code but SQLITE_OK, so the indexing below is reached only with a valid
    // index.
    if (index < 1 || size_t(index) >= m_bytes.size())
        check(SQLITE_RANGE, index);
    return m_bytes[size_t(index)];
}

// SQLITE_STATIC makes SQLite keep the pointer without copying, so the slot may change only when it
// is bound again. An empty buffer still has a non-null pointer and is stored as "", not NULL.
void SqlStatement::bindBytesOf(int index)
{
    const QByteArray &bytes = m_bytes[size_t(index)];
    check(sqlite3_bind_text64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()), SQLITE_STATIC,
                              SQLITE_UTF8),
          index);
}

void SqlStatement::bind(int index, const WallClock &value)
{
    if (!value.isValid()) {
        bindNull(index);
        return;
    }
    QByteArray &bytes = bytesOf(index);
    bytes.resize(40);
    bytes.resize(value.moment().writeText(bytes.data()) - bytes.constData());
    bindBytesOf(index);
}

void SqlStatement::bind(int index, const QString &value)
{
    QByteArray &bytes = bytesOf(index);
    // One UTF-16 unit takes at most three UTF-8 bytes; the buffer is then cut to the bytes
    // written, since its size is what gets bound.
    bytes.resize(3 * value.size());
    char *end = m_utf8.appendToBuffer(bytes.data(), value);
    bytes.resize(end - bytes.constData());
    bindBytesOf(index);
}

void SqlStatement::bindUtf8(int index, const QByteArray &value)
{
    // Shares the caller's bytes by reference count; a later change on the caller's side detaches
    // and leaves this slot alone.
    bytesOf(index) = value;
    bindBytesOf(index);
}

void SqlStatement::bind(int index, const QStringList &value)
{
    sqlcell::encodeTextListInto(bytesOf(index), value);
    bindBytesOf(index);
}

void SqlStatement::bindVariant(int index, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        bindNull(index);
        return;
    }
    // WallClock gets its type id at run time, so it cannot be a case label below.
    if (value.metaType() == QMetaType::fromType<WallClock>()) {
        bind(index, value.value<WallClock>());
        return;
    }
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        bind(index, value.toDateTime());
        break;
    case QMetaType::Bool:
        bind(index, value.toBool());
        break;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
        bind(index, value.toLongLong());
        break;
    case QMetaType::Double:
    case QMetaType::Float:
        bind(index, value.toDouble());
        break;
    default:
        bind(index, value.toString());
        break;
    }
}

// After false or an exception, reset or rewind before binding for the next run; SQLite refuses
// binds on a statement still in progress.
bool SqlStatement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    throw StoreError(QStringLiteral("数据库操作失败：%1").arg(sqliteReason(m_db)));
}

// Ask this before reading the value: SQLite leaves the type undefined once a read has converted
// the cell.
bool SqlStatement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 SqlStatement::int64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

std::optional<qint64> SqlStatement::optInt64(int column) const
{
    return isNull(column) ? std::nullopt : std::optional<qint64>(int64(column));
}

std::optional<bool> SqlStatement::optBool(int column) const
{
    return isNull(column) ? std::nullopt : std::optional<bool>(int64(column) != 0);
}

std::optional<double> SqlStatement::optDouble(int column) const
{
    return isNull(column) ? std::nullopt : std::optional<double>(sqlite3_column_double(m_stmt, column));
}

QString SqlStatement::text(int column) const
{
    // The text is fetched before its length, so the length counts UTF-8 bytes after any
    // conversion. The QString is a copy and survives the next step.
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return data ? QString::fromUtf8(data, sqlite3_column_bytes(m_stmt, column)) : QString();
}

std::optional<QString> SqlStatement::optText(int column) const
{
    return isNull(column) ? std::nullopt : std::optional<QString>(text(column));
}

std::optional<QDateTime> SqlStatement::optDateTime(int column) const
{
    return isNull(column) ? std::nullopt : std::optional<QDateTime>(sqlcell::fromMicros(int64(column)));
}

std::optional<WallClock> SqlStatement::optWallClock(int column) const
{
    if (sqlite3_column_type(m_stmt, column) != SQLITE_TEXT)
        return std::nullopt; // NULL, or a cell no writer of ours made
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return sqlcell::wallClockFromUtf8(data ? data : "", sqlite3_column_bytes(m_stmt, column));
}

// NULL and undecodable text are both absent, whereas a stored [] is a present, empty list.
std::optional<QStringList> SqlStatement::optTextList(int column) const
{
    if (isNull(column))
        return std::nullopt;
    const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column));
    return sqlcell::decodeTextList(data ? data : "", sqlite3_column_bytes(m_stmt, column));
}
