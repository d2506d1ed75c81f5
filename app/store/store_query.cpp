#include "store/store_query.h"

#include "store/store_error.h"

struct Condition::Node {
    enum class Kind { Contains, TagContains, Between, Equals, Absent, Present, And, Or };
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
// characters a plain instr() on the whole column is therefore a safe, cheap pre-test
// before walking the array.
bool survivesJsonVerbatim(const QString &text)
{
    for (QChar c : text) {
        if (c == u'"' || c == u'\\' || c.unicode() < 0x20)
            return false;
    }
    return true;
}

} // namespace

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

QString QueryCompiler::node(const Node &n, QVariantList &values) const
{
    switch (n.kind) {
    case Kind::Contains:
        values.append(n.values[0]);
        return QStringLiteral("instr(%1, ?) > 0").arg(column(n.column));
    case Kind::TagContains: {
        const QString &tags = column(n.column);
        const QString text = n.values[0].toString();
        const QString walk = QStringLiteral("EXISTS (SELECT 1 FROM json_each(%1) WHERE instr(json_each.value, ?) > 0)").arg(tags);
        if (!survivesJsonVerbatim(text)) {
            values.append(text);
            return walk;
        }
        values.append(text);
        values.append(text);
        return QStringLiteral("(instr(%1, ?) > 0 AND %2)").arg(tags, walk);
    }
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
