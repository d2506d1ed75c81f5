#pragma once

#include <QHash>
#include <QString>

// The ten-stem responses (十干克应): one reading for each heaven stem over each earth stem of
// the nine stems 乙 … 癸 (甲 always hides under its instrument stem, so no key holds it).
namespace qimen_meaning {

// Key: heaven stem then earth stem ("丙戊"); 81 entries.
const QHash<QString, QString> &meaningMap();

// The lines shown for one palace: for each heaven character h, for each earth character e,
// h + "+" + e + "：" + reading (or "未知") + "\n". Empty when heaven is empty.
QString meaningLines(const QString &heaven, const QString &earth);

} // namespace qimen_meaning
