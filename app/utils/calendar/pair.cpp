/*
 * Derives the texts of a sixty-cycle pair from its index: modulo 10 picks the stem, modulo 12 the
 * branch, and the phases and void branches follow from those two. A negative index stands for no
 * pair and gives empty text, or a default Pair from shifted.
 */
#include "calendar.h"

#include "ganzhi.h"
#include "nayin.h"

namespace calendar {

namespace {

const QString &emptyText()
{
    // Static, because callers get a reference that must outlive the call.
    static const QString empty;
    return empty;
}

const QString &phaseOfStem(int s)
{
    static const QString phases[5] = {QStringLiteral("木"), QStringLiteral("火"),
                                      QStringLiteral("土"), QStringLiteral("金"),
                                      QStringLiteral("水")};
    return phases[s / 2]; // 甲乙 木, 丙丁 火, 戊己 土, 庚辛 金, 壬癸 水
}

const QString &phaseOfBranch(int b)
{
    // 子 水, 丑 土, 寅 木, 卯 木, 辰 土, 巳 火, 午 火, 未 土, 申 金, 酉 金, 戌 土, 亥 水
    static constexpr int kPhase[12] = {8, 4, 0, 0, 4, 2, 2, 4, 6, 6, 4, 8};
    // kPhase holds stem indices, which phaseOfStem halves: 子 has 8, and 8 / 2 = 4 is 水.
    return phaseOfStem(kPhase[b]);
}

} // namespace

const QString &Pair::text() const
{
    return index < 0 ? emptyText() : ganzhi::pairAt(index);
}

const QString &Pair::stem() const
{
    return index < 0 ? emptyText() : ganzhi::stems().at(index % 10);
}

const QString &Pair::branch() const
{
    return index < 0 ? emptyText() : ganzhi::branches().at(index % 12);
}

const QString &Pair::nayin() const
{
    return index < 0 ? emptyText() : nayin::nayinOf(index);
}

QString Pair::wuxing() const
{
    if (index < 0)
        return {};
    return phaseOfStem(index % 10) + phaseOfBranch(index % 12);
}

Pair Pair::shifted(int steps) const
{
    if (index < 0)
        return {};
    // Adding 60 brings a negative remainder back into range: index 0 shifted by −1 gives −1, then
    // 59.
    return {((index + steps) % 60 + 60) % 60};
}

Pair Pair::fromText(const QString &pair)
{
    return {ganzhi::pairIndex(pair)};
}

const QString &voidOf(const Pair &p)
{
    static const QString voids[6] = {QStringLiteral("戌亥"), QStringLiteral("申酉"),
                                     QStringLiteral("午未"), QStringLiteral("辰巳"),
                                     QStringLiteral("寅卯"), QStringLiteral("子丑")};
    if (!p.isValid())
        return emptyText();
    const int s = p.stemIndex(), b = p.branchIndex();
    // Stem and branch indices share parity, so the difference is even: 甲戌 has 0 − 10 = −10, then
    // 2, then entry 1, 申酉.
    return voids[((s - b) % 12 + 12) % 12 / 2];
}

const QString &voidOf(const QString &pair)
{
    return voidOf(Pair::fromText(pair));
}

const QString &nayinOf(const Pair &p)
{
    return p.nayin();
}

const QString &nayinOf(const QString &pair)
{
    return nayin::nayinOf(pair);
}

} // namespace calendar
