#include "shier_gong_calculator.h"

#include "ganzhi.h"

#include <QStringList>
#include <array>

namespace shier_gong_calculator {

namespace {

// Branch index of each stem's 长生; yang stems run forward from it, yin stems backward,
// which is why 戊 shares 壬's row and 己 shares 癸's.
constexpr std::array<int, 10> kChangShengBranch = {11, 6, 2, 9, 8, 3, 5, 0, 8, 3};

const QStringList &stageNames()
{
    static const QStringList names = QStringLiteral("长生 沐浴 冠带 临官 帝旺 衰 病 死 墓 绝 胎 养").split(u' ');
    return names;
}

} // namespace

QString getPalaceName(int index)
{
    if (index < 0 || index >= stageNames().size())
        return QStringLiteral("未知");
    return stageNames().at(index);
}

const QString &twelvePalaceAt(int s, int b)
{
    static const QString unknown = QStringLiteral("未知");
    if (s < 0 || s > 9 || b < 0 || b > 11)
        return unknown;
    const int start = kChangShengBranch[s];
    const int steps = (s % 2 == 0) ? b - start : start - b; // [-11, 11]
    return stageNames().at((steps + 12) % 12);
}

QString calculateTwelvePalaces(const QString &stem, const QString &branch)
{
    return twelvePalaceAt(ganzhi::stemIndex(stem), ganzhi::branchIndex(branch));
}

} // namespace shier_gong_calculator
