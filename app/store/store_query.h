#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

struct sqlite3;

// Makes the functions the compiled conditions call known to a connection (a query on a
// connection without them fails). Throws StoreError.
void registerQueryFunctions(sqlite3 *db);

// A filter condition of a store query. Column names are checked against the table when
// the query runs (a name that is not a column fails the query), and every value becomes
// a bound parameter, so no text from the user ever becomes SQL.
class Condition {
public:
    Condition() = default; // matches every record

    // Case-sensitive substring test on a text column (no case folding, no LIKE wildcards).
    static Condition contains(const QString &column, const QString &text);
    // Some element of the `tags` list contains the text (case-sensitive substring).
    static Condition tagContains(const QString &text);
    // The list search: some search field of the kind (its table description) contains the
    // text, by the tests above, one per field. Texts of three or more characters first ask
    // the kind's trigram index which rows can contain them.
    static Condition search(const QString &text);
    // A column between two values, both included; absent values never match. The bounds
    // are instants (QDateTime) for createdAt/updatedAt and wall clocks for moments.
    static Condition between(const QString &column, const QVariant &from, const QVariant &to);
    static Condition equals(const QString &column, const QVariant &value);
    static Condition isAbsent(const QString &column);
    static Condition isPresent(const QString &column);

    Condition operator&&(const Condition &other) const;
    Condition operator||(const Condition &other) const;

    bool matchesAll() const { return !m_node; }

    struct Node;

private:
    explicit Condition(std::shared_ptr<const Node> node) : m_node(std::move(node)) {}
    friend class QueryCompiler;
    std::shared_ptr<const Node> m_node;
};

struct SortKey {
    QString column;
    bool descending = false;
    bool absentLast = true; // absent values after all present ones, in either direction (false: first)
};

struct Query {
    Condition where;
    QList<SortKey> orderBy;
    std::optional<int> limit;
};

// A field the list search looks into: a text column, or a list (some element contains).
struct SearchField {
    QString column;
    bool list = false;
};

// The fields a kind's search looks into and the name of its trigram index.
struct SearchDescription {
    QString table;
    QList<SearchField> fields;
};

// Turns a query into SQL text with `?` placeholders and the matching values.
class QueryCompiler {
public:
    explicit QueryCompiler(QStringList columns, const SearchDescription *search = nullptr)
        : m_columns(std::move(columns)), m_search(search)
    {
    }
    // Throws StoreError for an unknown column.
    QString whereClause(const Condition &condition, QVariantList &values) const;
    QString orderClause(const QList<SortKey> &keys) const;

private:
    QString node(const Condition::Node &n, QVariantList &values) const;
    QString contains(const QStringList &columns, const QString &text, QVariantList &values) const;
    QString tagContains(const QString &column, const QString &text, QVariantList &values) const;
    QString search(const QString &text, QVariantList &values) const;
    const QString &column(const QString &name) const;
    QStringList m_columns;
    const SearchDescription *m_search;
};
