#pragma once

#include "astronomy.h"
#include "calendar.h"

#include <cstdint>
#include <optional>

// Per-year caches of the astronomical results. Each entry is computed on first use under a
// lock and never changes afterwards, so readers take it with one acquire load.
namespace calendar::detail {

// Term blocks and lunar "sui" years cover years 1..2200 with a margin on both sides for the
// neighbouring terms, months and the lunar year that starts before 0001-01-01.
inline constexpr int kMinBlock = -2;
inline constexpr int kMaxBlock = 2205;

// Seconds since JDN 0 00:00 CST.
using CstSeconds = std::int64_t;
inline constexpr CstSeconds kSecondsPerDay = 86400;

constexpr int dayOfSeconds(CstSeconds s) // JDN of the civil date (CST)
{
    return int(s >= 0 ? s / kSecondsPerDay : -((-s + kSecondsPerDay - 1) / kSecondsPerDay));
}

// A wall-clock moment and its CstSeconds, through the day-count hub (Julian before
// 1582-10-15); defined for any year, so a moment moved past the facility's range still reads.
CstSeconds cstSecondsOfMoment(const Moment &m);
Moment momentOfCstSeconds(CstSeconds s);

// Block b holds the 24 terms from the 冬至 of December b − 1 (k = 0) to the 大雪 of
// December b (k = 23); term k is at apparent solar longitude 270° + 15°·k.
struct TermBlock {
    CstSeconds seconds[24];            // rounded once; increasing
    astro::EarthSample samples[24];    // the Earth–Moon barycentre near each term
};
// b is clamped into [kMinBlock, kMaxBlock].
const TermBlock &termBlock(int block);
// One term, from the block when it is cached, else solved alone (the same computation, so
// the same second): keeps the first use of a year from paying for its neighbours.
CstSeconds termSeconds(int block, int k);
// termSeconds with the barycentre sample of the term.
CstSeconds termSeconds(int block, int k, astro::EarthSample &sample);

// The lunar months between the month holding the 冬至 of December s − 1 (month 11, index 0)
// and the month holding the 冬至 of December s (start[count], the next sui's index 0).
struct Sui {
    int start[14];       // JDN of each month's first day; start[count] ends the last month
    int count;           // 12 or 13
    signed char number[13];
    bool leap[13];
    int firstMonthIndex; // index of 正月 (number 1, not leap); earlier months belong to
                         // lunar year s − 1, the rest to lunar year s
};
// s is clamped into [kMinBlock + 1, kMaxBlock - 1]. Months as the published calendars of
// 1645–1911 had them (published_months.h), by the rule elsewhere.
const Sui &sui(int s);
// The same sui by the rule alone, not cached: for tools that compare with published calendars.
Sui suiByRule(int s);

// The new moon of Meeus lunation `lunation` (CST seconds) as the lunar months used it, once
// a sui that needed it has been computed; nullopt before that.
std::optional<CstSeconds> cachedNewMoonSeconds(int lunation);

} // namespace calendar::detail
