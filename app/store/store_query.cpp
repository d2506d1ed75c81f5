#include "store/store_query.h"

#include "store/store_error.h"

#include <cstring>
#include <sqlite3.h>

struct Condition::Node {
    enum class Kind { Contains, TagContains, Search, Between, Equals, Absent, Present, And, Or };
    Kind kind;
    QString column;
    QVariantList values;
    std::shared_ptr<const Node> left;
    std::shared_ptr<const Node> right;
};

namespace {

using Node = Condition::Node;
using Kind = Condition::Node::Kind;

// The tags column holds a JSON array written by the store: a tag's text appears in it
// verbatim unless it has a character that JSON escapes. For a search text without such
// characters a plain substring test on the whole column is therefore a safe, cheap
// pre-test before walking the array.
bool survivesJsonVerbatim(const QString &text)
{
    for (QChar c : text) {
        if (c == u'"' || c == u'\\' || c.unicode() < 0x20)
            return false;
    }
    return true;
}

// Whether the trigram index can name the rows that may hold the text. It cannot for fewer
// than three characters (code points, as the tokenizer counts them; a text of two
// characters outside the BMP is four UTF-16 units), and its tags column holds the JSON text,
// which has the text verbatim only when JSON escapes none of it. The query's text stops at
// a NUL.
bool trigramIndexServes(const QString &text)
{
    if (!survivesJsonVerbatim(text))
        return false; // also every control character, NUL included
    qsizetype characters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!(text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()))
            ++characters;
    }
    return characters >= 3;
}

// The text as one FTS5 phrase: inside double quotes every character is literal, a quote
// written twice.
QString phrase(const QString &text)
{
    QString quoted = text;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// Whether the UTF-8 `needle` occurs in `haystack`, byte for byte: instr()'s test, since a
// needle that is valid UTF-8 begins on a character boundary and so can only match at one.
// Looking for the needle's last byte with memchr skips most positions at once (the last
// byte of a Chinese character is one of 64 continuation bytes, its first one of a few lead
// bytes), where instr() compares at every character.
bool occurs(const char *haystack, size_t haystackBytes, const char *needle, size_t needleBytes)
{
    if (needleBytes == 0)
        return true;
    if (needleBytes > haystackBytes)
        return false;
    const char last = needle[needleBytes - 1];
    const char *p = haystack + needleBytes - 1;
    const char *const end = haystack + haystackBytes;
    while ((p = static_cast<const char *>(std::memchr(p, last, size_t(end - p))))) {
        if (std::memcmp(p - (needleBytes - 1), needle, needleBytes - 1) == 0)
            return true;
        ++p;
    }
    return false;
}

// tessory_contains(text, column, ...): 1 when some of the columns that are not NULL holds
// the text, as instr(column, text) > 0 would say, else 0 (where instr() gives NULL for a
// NULL column; a condition is only ever used as a whole WHERE term, joined by AND and OR,
// where the two mean the same). One call for all the plain fields of a search saves the
// per-call work of SQLite's function machinery on every row.
void containsFunction(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    const auto *needle = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const auto needleBytes = size_t(sqlite3_value_bytes(argv[0]));
    if (!needle) {
        sqlite3_result_null(context);
        return;
    }
    for (int i = 1; i < argc; ++i) {
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            continue;
        const auto *haystack = reinterpret_cast<const char *>(sqlite3_value_text(argv[i]));
        if (haystack && occurs(haystack, size_t(sqlite3_value_bytes(argv[i])), needle, needleBytes)) {
            sqlite3_result_int(context, 1);
            return;
        }
    }
    sqlite3_result_int(context, 0);
}

} // namespace

void registerQueryFunctions(sqlite3 *db)
{
    if (sqlite3_create_function_v2(db, "tessory_contains", -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                   nullptr, containsFunction, nullptr, nullptr, nullptr)
        != SQLITE_OK) {
        throw StoreError(QStringLiteral("数据库打开失败：%1").arg(QString::fromUtf8(sqlite3_errmsg(db))));
    }
}

Condition Condition::search(const QString &text)
{
    return Condition(std::make_shared<const Node>(Node{Kind::Search, {}, {text}, {}, {}}));
}

Condition Condition::contains(const QString &column, const QString &text)
{
    return Condition(std::make_shared<const Node>(Node{Kind::Contains, column, {text}, {}, {}}));
}

Condition Condition::tagContains(const QString &text)
{
    return Condition(std::make_shared<const Node>(Node{Kind::TagContains, QStringLiteral("tags"), {text}, {}, {}}));
}

Condition Condition::between(const QString &column, const QVariant &from, const QVariant &to)
{
    return Condition(std::make_shared<const Node>(Node{Kind::Between, column, {from, to}, {}, {}}));
}

Condition Condition::equals(const QString &column, const QVariant &value)
{
    return Condition(std::make_shared<const Node>(Node{Kind::Equals, column, {value}, {}, {}}));
}

Condition Condition::isAbsent(const QString &column)
{
    return Condition(std::make_shared<const Node>(Node{Kind::Absent, column, {}, {}, {}}));
}

Condition Condition::isPresent(const QString &column)
{
    return Condition(std::make_shared<const Node>(Node{Kind::Present, column, {}, {}, {}}));
}

Condition Condition::operator&&(const Condition &other) const
{
    if (matchesAll())
        return other;
    if (other.matchesAll())
        return *this;
    return Condition(std::make_shared<const Node>(Node{Kind::And, {}, {}, m_node, other.m_node}));
}

Condition Condition::operator||(const Condition &other) const
{
    // "all or X" is all.
    if (matchesAll() || other.matchesAll())
        return Condition();
    return Condition(std::make_shared<const Node>(Node{Kind::Or, {}, {}, m_node, other.m_node}));
}

const QString &QueryCompiler::column(const QString &name) const
{
    const auto it = std::find(m_columns.cbegin(), m_columns.cend(), name);
    if (it == m_columns.cend())
        throw StoreError(QStringLiteral("查询使用了不存在的字段：%1").arg(name));
    return *it;
}

QString QueryCompiler::contains(const QStringList &names, const QString &text, QVariantList &values) const
{
    QStringList columns;
    for (const QString &name : names)
        columns.append(column(name));
    values.append(text);
    return QStringLiteral("tessory_contains(?, %1)").arg(columns.join(QStringLiteral(", ")));
}

QString QueryCompiler::tagContains(const QString &name, const QString &text, QVariantList &values) const
{
    const QString &tags = column(name);
    const QString walk = QStringLiteral("EXISTS (SELECT 1 FROM json_each(%1) WHERE instr(json_each.value, ?) > 0)").arg(tags);
    if (!survivesJsonVerbatim(text)) {
        values.append(text);
        return walk;
    }
    values.append(text);
    values.append(text);
    return QStringLiteral("(tessory_contains(?, %1) AND %2)").arg(tags, walk);
}

QString QueryCompiler::search(const QString &text, QVariantList &values) const
{
    if (!m_search || m_search->fields.isEmpty())
        throw StoreError(QStringLiteral("这类记录不能搜索"));
    // The plain fields in one call, then each list.
    QVariantList tests;
    QStringList alternatives;
    QStringList plain;
    for (const SearchField &field : m_search->fields) {
        if (!field.list)
            plain.append(field.column);
    }
    if (!plain.isEmpty())
        alternatives.append(contains(plain, text, tests));
    for (const SearchField &field : m_search->fields) {
        if (field.list)
            alternatives.append(tagContains(field.column, text, tests));
    }
    const QString exact = QStringLiteral("(%1)").arg(alternatives.join(QStringLiteral(" OR ")));
    if (!trigramIndexServes(text)) {
        values += tests;
        return exact;
    }
    // The index names every row whose fields hold the text (and may name a few more: the
    // text may be in the tags' JSON but in no one tag); the exact tests then decide, as
    // without it.
    values.append(phrase(text));
    values += tests;
    return QStringLiteral("(id IN (SELECT rowid FROM %1 WHERE %1 MATCH ?) AND %2)").arg(m_search->table, exact);
}

QString QueryCompiler::node(const Node &n, QVariantList &values) const
{
    switch (n.kind) {
    case Kind::Contains:
        return contains({n.column}, n.values[0].toString(), values);
    case Kind::TagContains:
        return tagContains(n.column, n.values[0].toString(), values);
    case Kind::Search:
        return search(n.values[0].toString(), values);
    case Kind::Between:
        values.append(n.values[0]);
        values.append(n.values[1]);
        return QStringLiteral("%1 BETWEEN ? AND ?").arg(column(n.column));
    case Kind::Equals:
        values.append(n.values[0]);
        return QStringLiteral("%1 = ?").arg(column(n.column));
    case Kind::Absent:
        return QStringLiteral("%1 IS NULL").arg(column(n.column));
    case Kind::Present:
        return QStringLiteral("%1 IS NOT NULL").arg(column(n.column));
    case Kind::And:
    case Kind::Or: {
        // Two statements, not two arguments of one call: the values must be appended
        // in placeholder order, and argument evaluation order is unspecified.
        const QString left = node(*n.left, values);
        const QString right = node(*n.right, values);
        return QStringLiteral("(%1 %2 %3)").arg(left, n.kind == Kind::And ? QStringLiteral("AND") : QStringLiteral("OR"), right);
    }
    }
    return QStringLiteral("1");
}

QString QueryCompiler::whereClause(const Condition &condition, QVariantList &values) const
{
    if (condition.matchesAll())
        return {};
    return QStringLiteral(" WHERE ") + node(*condition.m_node, values);
}

QString QueryCompiler::orderClause(const QList<SortKey> &keys) const
{
    QStringList parts;
    for (const SortKey &key : keys) {
        // SQLite already puts NULL last when descending; spelling it out there would stop
        // it from walking an index in order.
        QString part = column(key.column) + (key.descending ? QStringLiteral(" DESC") : QStringLiteral(" ASC"));
        if (key.absentLast && !key.descending)
            part += QStringLiteral(" NULLS LAST");
        else if (!key.absentLast && key.descending)
            part += QStringLiteral(" NULLS FIRST");
        parts.append(part);
    }
    return parts.isEmpty() ? QString() : QStringLiteral(" ORDER BY ") + parts.join(QStringLiteral(", "));
}
