#include "bazi_xingsha_calculator.h"

#include "ganzhi.h"
#include "shensha_tables.h"

namespace {

QString charAt(const char16_t *row, int index)
{
    return shensha::entry(row, index);
}

int stemOf(const QString &s)
{
    return ganzhi::stemIndex(s);
}

int branchOf(const QString &b)
{
    return ganzhi::branchIndex(b);
}

using namespace shensha;
constexpr const char16_t *kShilu = kLu;
constexpr const char16_t *kXuetang = u"亥亥寅寅申申巳巳申申";
constexpr const char16_t *kGuguaFirst = u"寅寅巳巳巳申申申亥亥亥寅";
constexpr const char16_t *kGuguaSecond = u"戌戌丑丑丑辰辰辰未未未戌";

QString yearAndDay(const char16_t *column, const QString &yearBranch, const QString &dayBranch)
{
    return charAt(column, branchOf(yearBranch)) + charAt(column, branchOf(dayBranch));
}

QStringList twoOrNone(const char16_t *first, const char16_t *second, int index)
{
    if (index < 0)
        return {};
    return {charAt(first, index), charAt(second, index)};
}

} // namespace

QStringList BaziXingshaCalculator::calculateGuiren(const QString &dayStem)
{
    return twoOrNone(kGuirenFirst, kGuirenSecond, stemOf(dayStem));
}

QString BaziXingshaCalculator::calculateYangren(const QString &dayStem)
{
    return charAt(kYangren, stemOf(dayStem));
}

QString BaziXingshaCalculator::calculateShilu(const QString &dayStem)
{
    return charAt(kShilu, stemOf(dayStem));
}

QString BaziXingshaCalculator::calculateWenchang(const QString &dayStem)
{
    return charAt(kWenchang, stemOf(dayStem));
}

QString BaziXingshaCalculator::calculateXuettang(const QString &dayStem)
{
    return charAt(kXuetang, stemOf(dayStem));
}

QString BaziXingshaCalculator::calculateYima(const QString &yearBranch, const QString &dayBranch)
{
    return yearAndDay(kYima, yearBranch, dayBranch);
}

QString BaziXingshaCalculator::calculateTaohua(const QString &yearBranch, const QString &dayBranch)
{
    return yearAndDay(kTaohua, yearBranch, dayBranch);
}

QString BaziXingshaCalculator::calculateJiesha(const QString &yearBranch, const QString &dayBranch)
{
    return yearAndDay(kJiesha, yearBranch, dayBranch);
}

QString BaziXingshaCalculator::calculateZaisha(const QString &yearBranch, const QString &dayBranch)
{
    return yearAndDay(kZaisha, yearBranch, dayBranch);
}

QString BaziXingshaCalculator::calculateHuagai(const QString &dayBranch)
{
    return charAt(kHuagai, branchOf(dayBranch));
}

QString BaziXingshaCalculator::calculateJiangxing(const QString &dayBranch)
{
    return charAt(kJiangxing, branchOf(dayBranch));
}

QString BaziXingshaCalculator::calculateTianyi(const QString &monthBranch)
{
    return charAt(kTianyi, branchOf(monthBranch));
}

QString BaziXingshaCalculator::calculateTianxi(const QString &monthBranch)
{
    return charAt(kTianxi, branchOf(monthBranch));
}

QString BaziXingshaCalculator::calculateSifei(const QString &monthBranch)
{
    switch (branchOf(monthBranch)) {
    case 2: case 3: return QStringLiteral("庚申辛酉");   // 寅 卯
    case 5: case 6: return QStringLiteral("壬子癸亥");   // 巳 午
    case 8: case 9: return QStringLiteral("甲寅乙卯");   // 申 酉
    case 11: case 0: return QStringLiteral("丙午丁巳");  // 亥 子
    default: return {};                                  // 辰 未 戌 丑, or not a branch
    }
}

QStringList BaziXingshaCalculator::calculateGugua(const QString &yearBranch)
{
    return twoOrNone(kGuguaFirst, kGuguaSecond, branchOf(yearBranch));
}

QString BaziXingshaCalculator::calculateTianluodiwang(int gender, const QString &yearBranch,
                                                      const QString &monthBranch, const QString &dayBranch,
                                                      const QString &hourBranch)
{
    const QString first = gender == 1 ? QStringLiteral("辰") : QStringLiteral("戌");
    const QString second = gender == 1 ? QStringLiteral("巳") : QStringLiteral("亥");
    const QString branches[] = {yearBranch, monthBranch, dayBranch, hourBranch};
    bool hasFirst = false;
    bool hasSecond = false;
    for (const QString &b : branches) {
        hasFirst = hasFirst || b == first;
        hasSecond = hasSecond || b == second;
    }
    return hasFirst && hasSecond ? first + second : QString();
}

bool BaziXingshaCalculator::calculateKuigang(const QString &yearPair, const QString &monthPair,
                                             const QString &dayPair, const QString &hourPair)
{
    static const QStringList kuigang = {QStringLiteral("庚辰"), QStringLiteral("庚戌"),
                                        QStringLiteral("壬辰"), QStringLiteral("戊戌")};
    for (const QString *pair : {&yearPair, &monthPair, &dayPair, &hourPair})
        if (kuigang.contains(*pair))
            return true;
    return false;
}

QString BaziXingshaCalculator::calculateYinchayangcuo(const QString &dayPair)
{
    static const QStringList pairs = QStringLiteral("丙子 丙午 丁丑 丁未 戊寅 戊申 辛卯 辛酉 壬辰 壬戌 癸巳 癸亥").split(u' ');
    return pairs.contains(dayPair) ? dayPair : QString();
}

QStringList BaziXingshaCalculator::starEntries(int gender, const QString &yearPair, const QString &monthPair,
                                               const QString &dayPair, const QString &hourPair)
{
    const QString dayStem = dayPair.left(1);
    const QString yearBranch = yearPair.mid(1, 1);
    const QString monthBranch = monthPair.mid(1, 1);
    const QString dayBranch = dayPair.mid(1, 1);
    const QString hourBranch = hourPair.mid(1, 1);
    const QString heavenOrEarth = gender == 1 ? QStringLiteral("天罗-") : QStringLiteral("地网-");
    const bool kuigang = calculateKuigang(yearPair, monthPair, dayPair, hourPair);
    return {
        QStringLiteral("贵人-") + calculateGuiren(dayStem).join(QString()),
        QStringLiteral("羊刃-") + calculateYangren(dayStem),
        QStringLiteral("食禄-") + calculateShilu(dayStem),
        QStringLiteral("驿马-") + calculateYima(yearBranch, dayBranch),
        QStringLiteral("桃花-") + calculateTaohua(yearBranch, dayBranch),
        QStringLiteral("华盖-") + calculateHuagai(dayBranch),
        QStringLiteral("劫煞-") + calculateJiesha(yearBranch, dayBranch),
        QStringLiteral("灾煞-") + calculateZaisha(yearBranch, dayBranch),
        QStringLiteral("将星-") + calculateJiangxing(dayBranch),
        QStringLiteral("文昌-") + calculateWenchang(dayStem),
        QStringLiteral("学堂-") + calculateXuettang(dayStem),
        QStringLiteral("天医-") + calculateTianyi(monthBranch),
        QStringLiteral("天喜-") + calculateTianxi(monthBranch),
        heavenOrEarth + calculateTianluodiwang(gender, yearBranch, monthBranch, dayBranch, hourBranch),
        QStringLiteral("孤寡-") + calculateGugua(yearBranch).join(QString()),
        QStringLiteral("魁罡-") + (kuigang ? QStringLiteral("✓") : QString()),
        QStringLiteral("四废-") + calculateSifei(monthBranch),
        QStringLiteral("阴差阳错-") + calculateYinchayangcuo(dayPair),
    };
}

QList<QStringList> BaziXingshaCalculator::splitArray(const QStringList &items, int size)
{
    if (size < 1)
        return items.isEmpty() ? QList<QStringList>() : QList<QStringList>{items};
    QList<QStringList> pieces;
    for (qsizetype i = 0; i < items.size(); i += size)
        pieces << items.mid(i, size);
    return pieces;
}
