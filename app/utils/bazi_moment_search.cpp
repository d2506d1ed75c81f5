#include "bazi_moment_search.h"

#include "calendar/julian_day.h"
#include "calendar/year_cache.h"
#include "ganzhi.h"

#include <QStringList>

#include <algorithm>
#include <atomic>

namespace bazifind {

namespace {

using calendar::detail::CstSeconds;
using calendar::detail::cstSecondsOfMoment;
using calendar::detail::momentOfCstSeconds;
using calendar::detail::kSecondsPerDay;

constexpr CstSeconds kTwoHours = 2 * 3600;
// A pillar day starts at 23:00 of the civil day before.
constexpr CstSeconds kDayStartOffset = 23 * 3600;

const QString kPillarNames[4] = {QStringLiteral("年"), QStringLiteral("月"), QStringLiteral("日"),
                                 QStringLiteral("时")};

int pairIndexOf(const PillarPick &p) { return calendar::Pair::ofStemBranch(p.stem, p.branch).index; }

bool isPair(const PillarPick &p) { return p.stem % 2 == p.branch % 2; }

QString pickText(const PillarPick &p)
{
    return ganzhi::stems().at(p.stem) + ganzhi::branches().at(p.branch);
}

// Month ordinal from the branch: 寅 0 … 子 10, 丑 11.
int monthOrdinal(int branch) { return (branch + 10) % 12; }

// The stem a year stem gives the month of `branch`: 甲/己 years open with 丙寅.
int monthStemOf(int yearStem, int branch) { return (2 * yearStem + monthOrdinal(branch) + 2) % 10; }

// The stem a day stem gives the hour of `branch`: 甲/己 days start with 甲子.
int hourStemOf(int dayStem, int branch) { return (2 * (dayStem % 5) + branch) % 10; }

// Jie moments solved alone, kept once solved: a search touches two per matching year and
// the next search of the same year pillar finds them here. 0 means not yet solved (every
// term lies a million days after JDN 0). Values are deterministic, so a race only stores
// the same number twice.
constexpr int kBlocks = calendar::detail::kMaxBlock - calendar::detail::kMinBlock + 1;
std::atomic<CstSeconds> g_jie[kBlocks][12];

// Jie k (odd, 1 … 23) of term block `block`, the second fourPillars compares with.
CstSeconds jieSeconds(int block, int k)
{
    block = std::clamp(block, calendar::detail::kMinBlock, calendar::detail::kMaxBlock);
    std::atomic<CstSeconds> &slot = g_jie[block - calendar::detail::kMinBlock][k / 2];
    CstSeconds s = slot.load(std::memory_order_relaxed);
    if (s == 0) {
        s = calendar::detail::termSeconds(block, k);
        slot.store(s, std::memory_order_relaxed);
    }
    return s;
}

QString twoDigits(int n) { return QString::number(n).rightJustified(2, u'0'); }

QString clockText(const calendar::Moment &m, bool withSeconds)
{
    QString out = twoDigits(m.hour) + u':' + twoDigits(m.minute);
    if (withSeconds)
        out += u':' + twoDigits(m.second);
    return out;
}

QString lunarWords(const calendar::LunarDate &d, bool year, bool month)
{
    QString out;
    if (year)
        out += d.yearWords() + u'年';
    if (month)
        out += d.monthWords() + u'月';
    return out + d.dayWords();
}

} // namespace

QString argumentProblem(const MomentQuery &query)
{
    for (int i = 0; i < 4; ++i) {
        const PillarPick &p = query.pillars[i];
        if (i == 3 && p.isOpen())
            continue;
        if (p.stem < 0 || p.stem >= ganzhi::kStemCount || p.branch < 0 || p.branch >= ganzhi::kBranchCount)
            return i == 3 ? QStringLiteral("时柱须选定天干和地支，或整柱不限")
                          : QStringLiteral("%1柱须选定天干和地支").arg(kPillarNames[i]);
    }
    if (query.fromYear < calendar::kMinYear || query.toYear > calendar::kMaxYear || query.fromYear > query.toYear)
        return QStringLiteral("年份范围须在 %1 至 %2 之间，且起始年不晚于结束年")
            .arg(calendar::kMinYear)
            .arg(calendar::kMaxYear);
    return {};
}

QString impossibility(const MomentQuery &query)
{
    if (!argumentProblem(query).isEmpty())
        return {};
    const auto &p = query.pillars;
    const bool hasHour = !p[3].isOpen();
    QStringList parts;
    for (int i = 0; i < (hasHour ? 4 : 3); ++i) {
        if (!isPair(p[i]))
            parts << QStringLiteral("%1柱%2不成干支（阳干配阳支，阴干配阴支）").arg(kPillarNames[i], pickText(p[i]));
    }
    const int monthStem = monthStemOf(p[0].stem, p[1].branch);
    if (isPair(p[1]) && p[1].stem != monthStem)
        parts << QStringLiteral("%1年没有%2月（%1年%3月为%4）")
                     .arg(ganzhi::stems().at(p[0].stem), pickText(p[1]), ganzhi::branches().at(p[1].branch),
                          pickText({monthStem, p[1].branch}));
    if (hasHour && isPair(p[3])) {
        const int hourStem = hourStemOf(p[2].stem, p[3].branch);
        if (p[3].stem != hourStem)
            parts << QStringLiteral("%1日没有%2时（%1日%3时为%4）")
                         .arg(ganzhi::stems().at(p[2].stem), pickText(p[3]), ganzhi::branches().at(p[3].branch),
                              pickText({hourStem, p[3].branch}));
    }
    if (parts.isEmpty())
        return {};
    return QStringLiteral("该组合不存在：") + parts.join(QStringLiteral("；"));
}

MomentSearch findMoments(const MomentQuery &query)
{
    MomentSearch out;
    out.error = argumentProblem(query);
    if (out.error.isEmpty()) {
        out.error = impossibility(query);
        out.impossible = !out.error.isEmpty();
    }
    if (!out.error.isEmpty())
        return out;

    const auto &p = query.pillars;
    const bool hasHour = !p[3].isOpen();
    const CstSeconds rangeFrom = CstSeconds(calendar::jd::jdnOf(query.fromYear, 1, 1)) * kSecondsPerDay;
    const CstSeconds rangeEnd = CstSeconds(calendar::jd::jdnOf(query.toYear, 12, 31) + 1) * kSecondsPerDay;
    const int dayIndex = pairIndexOf(p[2]);
    const int ordinal = monthOrdinal(p[1].branch);
    // Pillar year y runs from the 立春 of y to the next one; its months open at the jie
    // k = 3, 5, … 23 of term block y and k = 1 (小寒, the 丑 month) of block y + 1. The pillar
    // year before `fromYear` reaches into its January.
    const int yearIndex = pairIndexOf(p[0]);
    int year = query.fromYear - 1;
    year += ((yearIndex + 4 - year) % 60 + 60) % 60;
    for (; year <= query.toYear; year += 60) {
        const int openBlock = ordinal <= 10 ? year : year + 1;
        const int openK = ordinal <= 10 ? 3 + 2 * ordinal : 1;
        const int closeBlock = ordinal <= 9 ? year : year + 1;
        const int closeK = ordinal <= 9 ? openK + 2 : ordinal == 10 ? 1 : 3;
        // Outside the range whatever the jie: a month never starts more than a year early.
        const CstSeconds monthFrom = std::max(rangeFrom, jieSeconds(openBlock, openK));
        if (monthFrom >= rangeEnd)
            break;
        const CstSeconds monthEnd = std::min(rangeEnd, jieSeconds(closeBlock, closeK));
        if (monthFrom >= monthEnd)
            continue;
        // The first pillar day ending after monthFrom (civil day j runs from 23:00 of day
        // j − 1), moved on to the next day of the wanted pair.
        int jdn = calendar::detail::dayOfSeconds(monthFrom - kDayStartOffset) + 1;
        jdn += ((dayIndex - calendar::jd::dayCycleIndex(jdn)) % 60 + 60) % 60;
        CstSeconds from = CstSeconds(jdn - 1) * kSecondsPerDay + kDayStartOffset;
        CstSeconds end = from + kSecondsPerDay;
        if (hasHour) {
            from += kTwoHours * p[3].branch;
            end = from + kTwoHours;
        }
        from = std::max(from, monthFrom);
        end = std::min(end, monthEnd);
        if (from >= end)
            continue;
        out.spans.push_back({from, end - 1, momentOfCstSeconds(from), momentOfCstSeconds(end - 1)});
    }
    return out;
}

void orderNearest(std::vector<MomentSpan> &spans, const calendar::Moment &today)
{
    const CstSeconds now = cstSecondsOfMoment(today);
    const auto distance = [now](const MomentSpan &s) {
        return now < s.fromSeconds ? s.fromSeconds - now : now > s.toSeconds ? now - s.toSeconds : 0;
    };
    std::stable_sort(spans.begin(), spans.end(),
                     [&distance](const MomentSpan &a, const MomentSpan &b) { return distance(a) < distance(b); });
}

QString spanText(const MomentSpan &span)
{
    const calendar::Moment &a = span.from, &b = span.to;
    QString out = a.date().toString() + u' ' + clockText(a, a.second != 0) + QStringLiteral(" 至 ");
    if (b.year != a.year)
        out += b.date().toString() + u' ';
    else if (b.month != a.month || b.day != a.day)
        out += twoDigits(b.month) + u'-' + twoDigits(b.day) + u' ';
    return out + clockText(b, b.second != 59);
}

QString spanLunarText(const MomentSpan &span)
{
    const calendar::LunarDate a = calendar::lunarDateOf(span.from);
    QString out = lunarWords(a, true, true);
    if (span.to.date() == span.from.date())
        return out;
    const calendar::LunarDate b = calendar::lunarDateOf(span.to);
    const bool otherYear = b.year != a.year;
    const bool otherMonth = otherYear || b.month != a.month || b.leap != a.leap;
    return out + QStringLiteral(" 至 ") + lunarWords(b, otherYear, otherMonth);
}

std::optional<PillarPick> pickFromText(const QString &text)
{
    if (text.size() != 2)
        return std::nullopt;
    const PillarPick p{ganzhi::stemIndex(text.left(1)), ganzhi::branchIndex(text.mid(1))};
    if (p.stem < 0 || p.branch < 0)
        return std::nullopt;
    return p;
}

} // namespace bazifind
