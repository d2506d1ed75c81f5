#pragma once

#include "model/record_fields.h"
#include "yao_type.h"
#include "store/sqlite_statement.h"
#include "store/store_query.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <type_traits>

// How one field type sits in an SQLite cell: its declared column type, how a value is
// bound, and how a cell reads back (nullopt for NULL).
template<typename T>
struct Cell;

template<>
struct Cell<qint64> {
    static constexpr const char *type = "INTEGER";
    static void bind(SqlStatement &s, int i, qint64 v) { s.bind(i, v); }
    static std::optional<qint64> read(const SqlStatement &s, int c) { return s.optInt64(c); }
};
template<>
struct Cell<bool> {
    static constexpr const char *type = "INTEGER";
    static void bind(SqlStatement &s, int i, bool v) { s.bind(i, v); }
    static std::optional<bool> read(const SqlStatement &s, int c) { return s.optBool(c); }
};
template<>
struct Cell<double> {
    static constexpr const char *type = "REAL";
    static void bind(SqlStatement &s, int i, double v) { s.bind(i, v); }
    static std::optional<double> read(const SqlStatement &s, int c) { return s.optDouble(c); }
};
template<>
struct Cell<QString> {
    static constexpr const char *type = "TEXT";
    static void bind(SqlStatement &s, int i, const QString &v) { s.bind(i, v); }
    static std::optional<QString> read(const SqlStatement &s, int c) { return s.optText(c); }
};
template<>
struct Cell<QStringList> { // a JSON array of texts
    static constexpr const char *type = "TEXT";
    static void bind(SqlStatement &s, int i, const QStringList &v) { s.bind(i, v); }
    static std::optional<QStringList> read(const SqlStatement &s, int c) { return s.optTextList(c); }
};
template<>
struct Cell<QDateTime> { // an instant, microseconds since the epoch
    static constexpr const char *type = "INTEGER";
    static void bind(SqlStatement &s, int i, const QDateTime &v) { s.bind(i, v); }
    static std::optional<QDateTime> read(const SqlStatement &s, int c) { return s.optDateTime(c); }
};
template<>
struct Cell<WallClock> { // a moment, "YYYY-MM-DD HH:MM:SS"
    static constexpr const char *type = "TEXT";
    static void bind(SqlStatement &s, int i, const WallClock &v) { s.bind(i, v); }
    static std::optional<WallClock> read(const SqlStatement &s, int c) { return s.optWallClock(c); }
};
template<>
struct Cell<QList<YaoType>> { // the line names as a JSON array; an unknown name reads as shaoyin
    static constexpr const char *type = "TEXT";
    static void bind(SqlStatement &s, int i, const QList<YaoType> &v) { s.bind(i, yaoTypeNames(v)); }
    static std::optional<QList<YaoType>> read(const SqlStatement &s, int c)
    {
        const std::optional<QStringList> names = s.optTextList(c);
        return names ? std::optional(yaoTypesFromNames(*names)) : std::nullopt;
    }
};

// One column of a record table: a field of `Fields` under its field name, and where the
// backend keeps that field (model/record_fields.h; local for the tables that never leave
// the machine).
template<typename Fields>
struct Column {
    QString name;
    const char *type;
    bool notNull;
    std::function<void(SqlStatement &, int, const Fields &)> bind;
    std::function<void(const SqlStatement &, int, Fields &)> read;
    const char *cloudKey = nullptr; // nullptr: the field never leaves the machine
    CloudRule cloud = CloudRule::local;
};

template<typename T>
struct IsOptional : std::false_type {};
template<typename T>
struct IsOptional<std::optional<T>> : std::true_type {
    using Value = T;
};

// The column of field `member`. An optional field stores NULL when absent and reads NULL
// as absent; a required one reads NULL (a cell a foreign or older writer left empty) as
// `fallback`, by default the field's value in a fresh record.
template<typename Fields, typename T>
Column<Fields> column(const char *name, T Fields::*member, std::optional<T> fallback = std::nullopt)
{
    if constexpr (IsOptional<T>::value) {
        using V = typename IsOptional<T>::Value;
        return {QString::fromLatin1(name), Cell<V>::type, false,
                [member](SqlStatement &s, int i, const Fields &f) {
                    if (const T &v = f.*member)
                        Cell<V>::bind(s, i, *v);
                    else
                        s.bindNull(i);
                },
                [member](const SqlStatement &s, int c, Fields &f) { f.*member = Cell<V>::read(s, c); }};
    } else {
        return {QString::fromLatin1(name), Cell<T>::type, false,
                [member](SqlStatement &s, int i, const Fields &f) { Cell<T>::bind(s, i, f.*member); },
                [member, fallback](const SqlStatement &s, int c, Fields &f) {
                    if (std::optional<T> v = Cell<T>::read(s, c))
                        f.*member = std::move(*v);
                    else if (fallback)
                        f.*member = *fallback;
                }};
    }
}

// The same for a required field that must never be NULL in the file.
template<typename Fields, typename T>
Column<Fields> requiredColumn(const char *name, T Fields::*member)
{
    Column<Fields> c = column(name, member);
    c.notNull = true;
    return c;
}

// The columns of every field of a record kind but `id` (the table's key), in field order,
// each carrying its cloud key. Only a file we did not write can lack a creation time; the
// epoch keeps such a row sortable.
template<typename Fields>
QList<Column<Fields>> recordColumns()
{
    QList<Column<Fields>> columns;
    forEachField<Fields>([&](const auto &field) {
        using T = typename std::remove_cvref_t<decltype(field)>::Type;
        if (QLatin1StringView(field.name) == QLatin1StringView("id"))
            return;
        std::optional<T> fallback;
        if constexpr (std::is_same_v<T, QDateTime>)
            fallback = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);
        Column<Fields> c = column(field.name, field.member, fallback);
        c.cloudKey = field.cloudKey;
        c.cloud = field.cloud;
        columns.append(std::move(c));
    });
    return columns;
}

struct IndexDescription {
    QString columns; // "createdAt, date, siZhu"; the index is named after the first
    bool unique = false;
};

// Everything the store knows of one record kind: its table, its columns in field order
// (`id` is always the INTEGER PRIMARY KEY before them), its indexes and the fields its
// search looks into. Statements, the schema and every read and write are made from this
// one description.
template<typename Fields>
struct TableDescription {
    const char *name;
    QList<Column<Fields>> columns;
    QList<IndexDescription> indexes;
    QList<SearchField> search = {};

    // The full-text index of the search fields (see searchSql), or empty when none.
    QString searchTable() const { return search.isEmpty() ? QString() : QLatin1StringView(name) + QStringLiteral("_search"); }

    QStringList columnNames() const
    {
        QStringList names;
        for (const Column<Fields> &c : columns)
            names.append(c.name);
        return names;
    }

    // CREATE TABLE and CREATE INDEX statements, ";"-separated.
    QString createSql() const
    {
        QStringList defs{QStringLiteral("id INTEGER PRIMARY KEY")};
        for (const Column<Fields> &c : columns)
            defs.append(c.name + u' ' + QLatin1StringView(c.type) + (c.notNull ? QStringLiteral(" NOT NULL") : QString()));
        QString sql = QStringLiteral("CREATE TABLE %1(%2);\n").arg(QLatin1StringView(name), defs.join(QStringLiteral(", ")));
        for (const IndexDescription &index : indexes) {
            const QString first = index.columns.section(u',', 0, 0).trimmed();
            sql += QStringLiteral("CREATE %1INDEX %2_%3 ON %2(%4);\n")
                       .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), QLatin1StringView(name), first, index.columns);
        }
        return sql;
    }

    // The trigram index of the search fields and the triggers that keep it in step with
    // every write to the table, whoever makes it, ";"-separated; empty without search
    // fields. It only narrows the rows a search of three or more characters looks at: the
    // search itself still tests every field (store_query.cpp), so the index holds the
    // columns as stored (the tags as their JSON text) and never decides a match alone.
    // `content=` makes the table itself the index's content: nothing is stored twice, and
    // 'rebuild' reads the rows again.
    QString searchSql() const
    {
        if (search.isEmpty())
            return {};
        QStringList names;
        for (const SearchField &field : search)
            names.append(field.column);
        const QString table = QLatin1StringView(name);
        const QString index = searchTable();
        const QString list = names.join(QStringLiteral(", "));
        const QString newValues = QStringLiteral("new.") + names.join(QStringLiteral(", new."));
        const QString add = QStringLiteral("INSERT INTO %1(rowid, %2) VALUES (new.id, %3);").arg(index, list, newValues);
        QString sql = QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, content='%3', content_rowid='id', "
                                     "columnsize=0, tokenize='trigram case_sensitive 1');\n")
                          .arg(index, list, table);
        sql += QStringLiteral("CREATE TRIGGER %1_insert AFTER INSERT ON %2 BEGIN %3 END;\n").arg(index, table, add);
        sql += searchDeleteTriggerSql();
        sql += QStringLiteral("CREATE TRIGGER %1_update AFTER UPDATE OF id, %2 ON %3 BEGIN %4 %5 END;\n")
                   .arg(index, list, table, searchRemoveSql(), add);
        return sql;
    }

    // The delete trigger alone: clearing a table drops it for the time of its DELETE (one
    // 'delete-all' of the index then replaces a 'delete' per row).
    QString searchDeleteTriggerSql() const
    {
        return QStringLiteral("CREATE TRIGGER %1_delete AFTER DELETE ON %2 BEGIN %3 END;\n")
            .arg(searchTable(), QLatin1StringView(name), searchRemoveSql());
    }

    // Takes the old row's values out of the index (an external-content index must be told
    // the values it indexed).
    QString searchRemoveSql() const
    {
        QStringList names;
        for (const SearchField &field : search)
            names.append(field.column);
        return QStringLiteral("INSERT INTO %1(%1, rowid, %2) VALUES ('delete', old.id, old.%3);")
            .arg(searchTable(), names.join(QStringLiteral(", ")), names.join(QStringLiteral(", old.")));
    }

    // Binds every column but id to parameters 2..N+1.
    void bind(SqlStatement &s, const Fields &fields) const
    {
        for (qsizetype i = 0; i < columns.size(); ++i)
            columns[i].bind(s, int(i) + 2, fields);
    }

    // Reads a row whose column 0 is id and columns 1..N follow `columns`.
    Fields read(const SqlStatement &s) const
    {
        Fields fields;
        fields.id = s.int64(0);
        for (qsizetype i = 0; i < columns.size(); ++i)
            columns[i].read(s, int(i) + 1, fields);
        return fields;
    }
};
