#pragma once

#include <QString>

// Life palace (命宫).
namespace minggong_calculator {

// The palace pair for a year stem, month branch and hour branch; "" when one of them is
// not a stem / branch.
QString calculateMingGong(const QString &yearStem, const QString &monthBranch, const QString &hourBranch);

} // namespace minggong_calculator
