#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Ten gods (十神) of stems and branches relative to the day stem.
namespace shishen {

// Row: day stem index 0–9 (甲…癸). Column: other stem index 0–9.
const QList<QStringList> &heavenlyStemsTable();
// Row: day stem index 0–9. Column: branch index 0–11 (子…亥). Data, not a rule: the rows
// are not shifts of one another.
const QList<QStringList> &earthlyBranchesTable();
// Full name → one-character form; 偏印 is kept as an alias of 枭神.
const QHash<QString, QString> &SHISHEN_SHORTS();

// "" when the day stem is not a stem or the other value is not a stem / branch.
QString calculateShiShenGan(const QString &dayStem, const QString &otherStem);
QString calculateShiShenZhi(const QString &dayStem, const QString &branch);
// A name missing from SHISHEN_SHORTS comes back unchanged (so "未知" stays "未知").
QString getShishenShort(const QString &name);

// Index forms for hot paths (a chart asks ~300 times): stem 0–9, branch 0–11; "" outside.
const QString &shiShenGanAt(int dayStem, int otherStem);
const QString &shiShenZhiAt(int dayStem, int branch);
// getShishenShort(shiShenGanAt(...)) without the map lookup.
const QString &shiShenGanShortAt(int dayStem, int otherStem);

} // namespace shishen
