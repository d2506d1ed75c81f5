/*
 * Answers ten-god lookups from two fixed tables, with the day stem choosing the row and the other
 * stem or the branch the column. The string forms turn characters into indexes through ganzhi and
 * return copies; the index forms return references into tables that are built on first use and
 * then live until the program ends. A third table of one-character names is derived from the stem
 * table through SHISHEN_SHORTS.
 */
#include "shishen.h"

#include "ganzhi.h"

namespace shishen {

namespace {

// Every single space separates two cells, so a doubled space in a row would add an empty cell and
// shift the columns after it.
QList<QStringList> rows(std::initializer_list<const char16_t *> lines)
{
    QList<QStringList> out;
    for (const char16_t *line : lines)
        out << QString::fromUtf16(line).split(u' ');
    return out;
}

} // namespace

const QList<QStringList> &heavenlyStemsTable()
{
    static const QList<QStringList> table = rows({
        u"比肩 劫财 食神 伤官 正财 偏财 七杀 正官 枭神 正印",
        u"劫财 比肩 伤官 食神 偏财 正财 正官 七杀 正印 枭神",
        u"枭神 正印 比肩 劫财 食神 伤官 正财 偏财 七杀 正官",
        u"正印 枭神 劫财 比肩 伤官 食神 偏财 正财 正官 七杀",
        u"七杀 正官 枭神 正印 比肩 劫财 食神 伤官 正财 偏财",
        u"正官 七杀 正印 枭神 劫财 比肩 伤官 食神 偏财 正财",
        u"正财 偏财 七杀 正官 枭神 正印 比肩 劫财 食神 伤官",
        u"偏财 正财 正官 七杀 正印 枭神 劫财 比肩 伤官 食神",
        u"食神 伤官 正财 偏财 七杀 正官 枭神 正印 比肩 劫财",
        u"伤官 食神 偏财 正财 正官 七杀 正印 枭神 劫财 比肩",
    });
    return table;
}

const QList<QStringList> &earthlyBranchesTable()
{
    static const QList<QStringList> table = rows({
        u"正印 偏财 比肩 劫财 正财 食神 伤官 偏财 七杀 正官 正财 枭神",
        u"枭神 正财 劫财 比肩 偏财 伤官 食神 正财 正官 七杀 偏财 正印",
        u"七杀 食神 正印 枭神 伤官 劫财 比肩 食神 正财 偏财 伤官 正官",
        u"正官 伤官 枭神 正印 食神 比肩 劫财 伤官 偏财 正财 食神 七杀",
        u"正财 劫财 七杀 正官 比肩 枭神 正印 劫财 伤官 食神 比肩 偏财",
        u"偏财 比肩 正官 七杀 劫财 正印 枭神 比肩 食神 伤官 劫财 正财",
        u"伤官 枭神 正财 偏财 正印 正官 七杀 枭神 比肩 劫财 正印 食神",
        u"食神 正印 偏财 正财 枭神 七杀 正官 正印 劫财 比肩 枭神 伤官",
        u"比肩 正官 伤官 食神 七杀 偏财 正财 正官 正印 枭神 七杀 劫财",
        u"劫财 七杀 食神 伤官 正官 正财 偏财 七杀 枭神 正印 正官 比肩",
    });
    return table;
}

// 枭神 and 偏印 share the short form 枭, so the map cannot be inverted. The two tables above use 枭神.
const QHash<QString, QString> &SHISHEN_SHORTS()
{
    static const QHash<QString, QString> map = {
        {QStringLiteral("正财"), QStringLiteral("财")}, {QStringLiteral("偏财"), QStringLiteral("才")},
        {QStringLiteral("正官"), QStringLiteral("官")}, {QStringLiteral("七杀"), QStringLiteral("杀")},
        {QStringLiteral("正印"), QStringLiteral("印")}, {QStringLiteral("枭神"), QStringLiteral("枭")},
        {QStringLiteral("比肩"), QStringLiteral("比")}, {QStringLiteral("劫财"), QStringLiteral("劫")},
        {QStringLiteral("食神"), QStringLiteral("食")}, {QStringLiteral("伤官"), QStringLiteral("伤")},
        {QStringLiteral("偏印"), QStringLiteral("枭")},
    };
    return map;
}

// For 甲 and 丙, row 0 and column 2 give 食神. The guard tests for negative indexes and relies on
// ganzhi to keep stems within 9 and branches within 11.
QString calculateShiShenGan(const QString &dayStem, const QString &otherStem)
{
    const int row = ganzhi::stemIndex(dayStem);
    const int col = ganzhi::stemIndex(otherStem);
    if (row < 0 || col < 0)
        return {};
    return heavenlyStemsTable().at(row).at(col);
}

QString calculateShiShenZhi(const QString &dayStem, const QString &branch)
{
    const int row = ganzhi::stemIndex(dayStem);
    const int col = ganzhi::branchIndex(branch);
    if (row < 0 || col < 0)
        return {};
    return earthlyBranchesTable().at(row).at(col);
}

QString getShishenShort(const QString &name)
{
    return SHISHEN_SHORTS().value(name, name);
}

const QString &shiShenGanAt(int dayStem, int otherStem)
{
    // Static because the function returns a reference, which must outlive the call.
    static const QString none;
    if (dayStem < 0 || dayStem > 9 || otherStem < 0 || otherStem > 9)
        return none;
    return heavenlyStemsTable().at(dayStem).at(otherStem);
}

const QString &shiShenZhiAt(int dayStem, int branch)
{
    static const QString none;
    if (dayStem < 0 || dayStem > 9 || branch < 0 || branch > 11)
        return none;
    return earthlyBranchesTable().at(dayStem).at(branch);
}

const QString &shiShenGanShortAt(int dayStem, int otherStem)
{
    // Built once, on the first call, by shortening each cell of the stem table, so a change there
    // or in the map carries over. Row 0, column 4 is 正财 and becomes 财.
    static const QList<QStringList> shorts = [] {
        QList<QStringList> out;
        for (const QStringList &row : heavenlyStemsTable()) {
            QStringList shortRow;
            for (const QString &name : row)
                shortRow << getShishenShort(name);
            out << shortRow;
        }
        return out;
    }();
    static const QString none;
    if (dayStem < 0 || dayStem > 9 || otherStem < 0 || otherStem > 9)
        return none;
    return shorts.at(dayStem).at(otherStem);
}

} // namespace shishen
