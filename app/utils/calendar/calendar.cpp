#include "calendar.h"

#include "julian_day.h"
#include "year_cache.h"

#include <algorithm>

namespace calendar {

using detail::CstSeconds;
using detail::kSecondsPerDay;

namespace {

const QString &emptyText()
{
    static const QString empty;
    return empty;
}

CstSeconds secondsOf(const Moment &m, int jdn)
{
    return CstSeconds(jdn) * kSecondsPerDay + m.hour * 3600 + m.minute * 60 + m.second;
}

Moment momentOfSeconds(CstSeconds s)
{
    const int jdn = detail::dayOfSeconds(s);
    const int rest = int(s - CstSeconds(jdn) * kSecondsPerDay); // [0, 86399]
    const jd::Ymd d = jd::ymdOf(jdn);
    return {d.y, d.m, d.d, rest / 3600, rest / 60 % 60, rest % 60};
}

// Position of a term in the global sequence: term k of block b.
struct TermPos {
    int block;
    int k; // [0, 23]
    CstSeconds seconds;
};

// The latest term at or before s; `year` is the civil year of s (a hint for the block).
TermPos latestTerm(CstSeconds s, int year)
{
    // Block `year` runs from the 冬至 of December year − 1; only moments after its 大雪 can
    // belong to the next block, so most moments touch one block.
    int b = year;
    const detail::TermBlock *blk = &detail::termBlock(b);
    while (s < blk->seconds[0] && b > detail::kMinBlock)
        blk = &detail::termBlock(--b);
    if (s >= blk->seconds[23] && s >= detail::termSeconds(b + 1, 0))
        blk = &detail::termBlock(++b);
    const CstSeconds *end = blk->seconds + 24;
    const int k = std::max(0, int(std::upper_bound(blk->seconds, end, s) - blk->seconds) - 1);
    return {b, k, blk->seconds[k]};
}

TermPos termAt(int block, int k)
{
    while (k < 0) {
        k += 24;
        --block;
    }
    while (k >= 24) {
        k -= 24;
        ++block;
    }
    return {block, k, detail::termBlock(block).seconds[k]};
}

// The jie (odd k) at or before the term position, and the first jie strictly after it.
TermPos jieAtOrBefore(const TermPos &t) { return t.k % 2 ? t : termAt(t.block, t.k - 1); }
TermPos jieAfter(const TermPos &t) { return termAt(t.block, t.k % 2 ? t.k + 2 : t.k + 1); }

// The pillar year (the year whose 立春 opened the current run) of a term position.
int pillarYearOf(const TermPos &t) { return t.k >= 3 ? t.block : t.block - 1; }

Pair yearPairOf(int year) { return {((year - 4) % 60 + 60) % 60}; }

// Month pair from the jie that opened the month: ordinal 0 = 寅 … 11 = 丑 of pillar year y.
Pair monthPairOf(const TermPos &jie)
{
    const int year = pillarYearOf(jie);
    const int ordinal = jie.k >= 3 ? (jie.k - 3) / 2 : 11; // k = 1 (小寒) opens 丑
    return {((12 * (year - 4) + ordinal + 2) % 60 + 60) % 60};
}

int hourBranchOf(int hour) { return (hour + 1) / 2 % 12; }

// Day index of the pillar day: from 23:00 on, the next civil day.
int pillarDayIndex(const Moment &m, int jdn) { return jd::dayCycleIndex(m.hour >= 23 ? jdn + 1 : jdn); }

Pair hourPairOf(int dayIndex, int hour)
{
    const int b = hourBranchOf(hour);
    const int s = (2 * (dayIndex % 10 % 5) + b) % 10;
    return Pair::ofStemBranch(s, b);
}

struct LunarPos {
    const detail::Sui *sui;
    int s;
    int index;
};

LunarPos lunarPosOf(int jdn, int year)
{
    // Sui `year` starts in November/December of year − 1 and ends where sui year + 1 starts.
    int s = year;
    const detail::Sui *cur = &detail::sui(s);
    while (jdn < cur->start[0] && s > detail::kMinBlock + 1)
        cur = &detail::sui(--s);
    while (jdn >= cur->start[cur->count] && s < detail::kMaxBlock - 1)
        cur = &detail::sui(++s);
    int i = 0;
    while (i + 1 < cur->count && jdn >= cur->start[i + 1])
        ++i;
    return {cur, s, i};
}

LunarDate lunarDateOfJdn(int jdn, int year)
{
    const LunarPos p = lunarPosOf(jdn, year);
    return {p.index < p.sui->firstMonthIndex ? p.s - 1 : p.s, p.sui->number[p.index],
            p.sui->leap[p.index], jdn - p.sui->start[p.index] + 1};
}

const QString &animalOf(int lunarYear)
{
    static const QString animals[12] = {
        QStringLiteral("鼠"), QStringLiteral("牛"), QStringLiteral("虎"), QStringLiteral("兔"),
        QStringLiteral("龙"), QStringLiteral("蛇"), QStringLiteral("马"), QStringLiteral("羊"),
        QStringLiteral("猴"), QStringLiteral("鸡"), QStringLiteral("狗"), QStringLiteral("猪")};
    return animals[((lunarYear - 4) % 12 + 12) % 12];
}

} // namespace

// ---------------------------------------------------------------------------------------

const QString &solarTermName(int termIndex)
{
    static const QString names[24] = {
        QStringLiteral("冬至"), QStringLiteral("小寒"), QStringLiteral("大寒"), QStringLiteral("立春"),
        QStringLiteral("雨水"), QStringLiteral("惊蛰"), QStringLiteral("春分"), QStringLiteral("清明"),
        QStringLiteral("谷雨"), QStringLiteral("立夏"), QStringLiteral("小满"), QStringLiteral("芒种"),
        QStringLiteral("夏至"), QStringLiteral("小暑"), QStringLiteral("大暑"), QStringLiteral("立秋"),
        QStringLiteral("处暑"), QStringLiteral("白露"), QStringLiteral("秋分"), QStringLiteral("寒露"),
        QStringLiteral("霜降"), QStringLiteral("立冬"), QStringLiteral("小雪"), QStringLiteral("大雪")};
    return termIndex >= 0 && termIndex < 24 ? names[termIndex] : emptyText();
}

Moment SolarTerm::moment() const
{
    return momentOfSeconds(cstSeconds);
}

std::vector<SolarTerm> solarTermsOfYear(int year)
{
    std::vector<SolarTerm> out;
    if (year < kMinYear || year > kMaxYear)
        return out;
    out.reserve(24);
    // Julian-calendar years drift against the seasons, so collect by date instead of
    // assuming the run 小寒 … 冬至.
    const int first = jd::jdnOf(year, 1, 1), last = jd::jdnOf(year, 12, 31);
    for (int b = year; b <= year + 1; ++b) {
        const detail::TermBlock &blk = detail::termBlock(b);
        for (int k = 0; k < 24; ++k) {
            const int day = detail::dayOfSeconds(blk.seconds[k]);
            if (day >= first && day <= last)
                out.push_back({k, blk.seconds[k]});
        }
    }
    return out;
}

// ---------------------------------------------------------------------------------------

QString LunarDate::yearWords() const
{
    static const QString digits = QStringLiteral("〇一二三四五六七八九");
    const QString number = QString::number(year);
    QString out;
    out.reserve(number.size());
    for (QChar c : number)
        out += c.isDigit() ? digits.at(c.unicode() - u'0') : c;
    return out;
}

QString LunarDate::monthWords() const
{
    static const QString names = QStringLiteral("正二三四五六七八九十冬腊");
    if (month < 1 || month > 12)
        return {};
    const QString name(names.at(month - 1));
    return leap ? QStringLiteral("闰") + name : name;
}

QString LunarDate::dayWords() const
{
    static const QString digits = QStringLiteral("一二三四五六七八九十");
    if (day < 1 || day > 30)
        return {};
    if (day <= 10)
        return QStringLiteral("初") + digits.at(day - 1);
    if (day == 20)
        return QStringLiteral("二十");
    if (day == 30)
        return QStringLiteral("三十");
    const QString tens = day < 20 ? QStringLiteral("十") : QStringLiteral("廿");
    return tens + digits.at(day % 10 - 1);
}

namespace {

std::vector<LunarMonth> lunarMonthsBetween(const detail::Sui &a, const detail::Sui &b)
{
    std::vector<LunarMonth> out;
    out.reserve(13);
    auto add = [&out](const detail::Sui &s, int i) {
        const jd::Ymd d = jd::ymdOf(s.start[i]);
        out.push_back({s.number[i], s.leap[i], {d.y, d.m, d.d}, s.start[i + 1] - s.start[i]});
    };
    for (int i = a.firstMonthIndex; i < a.count; ++i)
        add(a, i);
    for (int i = 0; i < b.firstMonthIndex; ++i)
        add(b, i);
    return out;
}

} // namespace

std::vector<LunarMonth> lunarMonthsOf(int year)
{
    if (year < 0 || year > kMaxYear)
        return {};
    return lunarMonthsBetween(detail::sui(year), detail::sui(year + 1));
}

std::vector<LunarMonth> lunarMonthsByRule(int year)
{
    if (year < 0 || year > kMaxYear)
        return {};
    return lunarMonthsBetween(detail::suiByRule(year), detail::suiByRule(year + 1));
}

LunarDate lunarDateOf(const Moment &m)
{
    if (!isValidMoment(m))
        return {};
    return lunarDateOfJdn(jd::jdnOf(m.year, m.month, m.day), m.year);
}

std::optional<Date> gregorianOfLunar(int year, int month, bool leap, int day)
{
    if (year < kMinYear || year > kMaxYear || month < 1 || month > 12 || day < 1 || day > 30)
        return std::nullopt;
    for (const LunarMonth &lm : lunarMonthsOf(year)) {
        if (lm.month == month && lm.leap == leap) {
            if (day > lm.days)
                return std::nullopt;
            const jd::Ymd d = jd::ymdOf(jd::jdnOf(lm.firstDay.year, lm.firstDay.month,
                                                  lm.firstDay.day) + day - 1);
            const Date out{d.y, d.m, d.d};
            // Lunar year 2200's last days fall in January 2201, outside the supported range.
            if (!isValidDate(out))
                return std::nullopt;
            return out;
        }
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------

const QString &yearAnimal(const Moment &m)
{
    if (!isValidMoment(m))
        return emptyText();
    return animalOf(lunarDateOf(m).year);
}

Pair yearPillar(const Moment &m)
{
    if (!isValidMoment(m))
        return {};
    const int jdn = jd::jdnOf(m.year, m.month, m.day);
    return yearPairOf(pillarYearOf(latestTerm(secondsOf(m, jdn), m.year)));
}

Pair yearPillarByLichunDay(const Moment &m)
{
    if (!isValidMoment(m))
        return {};
    const int jdn = jd::jdnOf(m.year, m.month, m.day);
    // 立春 (k = 3 of block Y) always falls in January/February of civil year Y.
    const int lichunDay = detail::dayOfSeconds(detail::termBlock(m.year).seconds[3]);
    return yearPairOf(jdn >= lichunDay ? m.year : m.year - 1);
}

Pair monthPillar(const Moment &m)
{
    if (!isValidMoment(m))
        return {};
    const int jdn = jd::jdnOf(m.year, m.month, m.day);
    return monthPairOf(jieAtOrBefore(latestTerm(secondsOf(m, jdn), m.year)));
}

Pair dayPillar(const Moment &m)
{
    if (!isValidMoment(m))
        return {};
    return {pillarDayIndex(m, jd::jdnOf(m.year, m.month, m.day))};
}

Pair hourPillar(const Moment &m)
{
    if (!isValidMoment(m))
        return {};
    return hourPairOf(pillarDayIndex(m, jd::jdnOf(m.year, m.month, m.day)), m.hour);
}

const QString &dayVoid(const Moment &m)
{
    return voidOf(dayPillar(m));
}

const QString &hourVoid(const Moment &m)
{
    return voidOf(hourPillar(m));
}

SolarTerm previousSolarTerm(const Moment &m)
{
    if (!isValidMoment(m))
        return {};
    const int jdn = jd::jdnOf(m.year, m.month, m.day);
    const TermPos t = latestTerm(secondsOf(m, jdn), m.year);
    return {t.k, t.seconds};
}

const QString &weekdayInChinese(const Moment &m)
{
    static const QString days[7] = {QStringLiteral("日"), QStringLiteral("一"), QStringLiteral("二"),
                                    QStringLiteral("三"), QStringLiteral("四"), QStringLiteral("五"),
                                    QStringLiteral("六")};
    if (!isValidMoment(m))
        return emptyText();
    return days[jd::weekdayOf(jd::jdnOf(m.year, m.month, m.day))];
}

FourPillars fourPillars(const Moment &m)
{
    FourPillars out;
    out.moment = m;
    if (!isValidMoment(m))
        return out;
    const int jdn = jd::jdnOf(m.year, m.month, m.day);
    const TermPos latest = latestTerm(secondsOf(m, jdn), m.year);
    const TermPos jie = jieAtOrBefore(latest);
    out.year = yearPairOf(pillarYearOf(latest));
    out.month = monthPairOf(jie);
    const int dayIndex = pillarDayIndex(m, jdn);
    out.day = {dayIndex};
    out.hour = hourPairOf(dayIndex, m.hour);
    const int s = (out.month.stemIndex() + 1) % 10, b = (out.month.branchIndex() + 3) % 12;
    out.taiYuan = Pair::ofStemBranch(s, b);
    out.previousJieSeconds = jie.seconds;
    out.nextJieSeconds = jieAfter(latest).seconds;
    return out;
}

namespace detail {
Moment momentOfCstSeconds(CstSeconds s) { return momentOfSeconds(s); }
CstSeconds cstSecondsOfMoment(const Moment &m)
{
    return secondsOf(m, jd::jdnOf(m.year, m.month, m.day));
}
} // namespace detail

} // namespace calendar
