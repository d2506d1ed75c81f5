#pragma once

#include <QString>

// Twelve growth stages (十二长生) of a branch for a stem.
namespace shier_gong_calculator {

// Stage name for index 0–11 (0 长生 … 11 养); "未知" outside that range.
QString getPalaceName(int index);

// "未知" when the stem is not a stem or the branch not a branch.
QString calculateTwelvePalaces(const QString &stem, const QString &branch);
// Index form: stem 0–9, branch 0–11; "未知" outside.
const QString &twelvePalaceAt(int stem, int branch);

} // namespace shier_gong_calculator
