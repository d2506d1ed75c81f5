#include "minggong_calculator.h"

#include "ganzhi.h"

namespace minggong_calculator {

QString calculateMingGong(const QString &yearStem, const QString &monthBranch, const QString &hourBranch)
{
    const int y = ganzhi::stemIndex(yearStem);
    const int mb = ganzhi::branchIndex(monthBranch);
    const int hb = ganzhi::branchIndex(hourBranch);
    if (y < 0 || mb < 0 || hb < 0)
        return {};
    // Branches are numbered from 1 here (子 1 … 亥 12).
    const int s = (mb + 1) + (hb + 1);          // [2, 24]
    const int palace = s < 14 ? 14 - s : 26 - s; // [1, 12]
    const int branch = palace - 1;               // [0, 11]
    // The 寅 column carries the year's first month stem (甲/己 → 丙, 乙/庚 → 戊, …);
    // 卯…亥 follow it, and 子/丑 repeat the stems of 寅/卯 rather than continuing the run.
    const int yinStem = (2 * (y % 5) + 2) % 10;
    const int offset = branch >= 2 ? branch - 2 : branch; // 子 → like 寅, 丑 → like 卯
    const int stem = (yinStem + offset) % 10;
    return ganzhi::stems().at(stem) + ganzhi::branches().at(branch);
}

} // namespace minggong_calculator
