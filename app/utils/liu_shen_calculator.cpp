#include "liu_shen_calculator.h"

#include "ganzhi.h"

#include <array>
#include <stdexcept>

namespace {

// The spirits in their fixed cycle; the day stem picks the one of line 1 and the cycle
// continues upwards.
constexpr const char16_t *kSpirits[] = {u"青龙", u"朱雀", u"勾陈", u"螣蛇", u"白虎", u"玄武"};
// Spirit of line 1 for the stems                  甲 乙 丙 丁 戊 己 庚 辛 壬 癸
constexpr std::array<int, 10> kFirstSpiritOfStem = {0, 0, 1, 1, 2, 3, 4, 4, 5, 5};

const QString &spiritText(int i)
{
    static const std::array<QString, 6> texts = [] {
        std::array<QString, 6> t;
        for (int k = 0; k < 6; ++k)
            t[k] = QString::fromUtf16(kSpirits[k]);
        return t;
    }();
    return texts[i];
}

} // namespace

QString LiuShenCalculator::calculateLiuShen(const QString &dayStem, int n)
{
    const int stem = ganzhi::stemIndex(dayStem);
    if (stem < 0)
        throw std::invalid_argument(QStringLiteral("无效的日干: %1").arg(dayStem).toStdString());
    if (n < 1 || n > 6)
        throw std::invalid_argument(QStringLiteral("爻数必须在1到6之间: %1").arg(n).toStdString());
    return spiritText((kFirstSpiritOfStem[stem] + n - 1) % 6);
}
