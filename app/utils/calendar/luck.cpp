#include "calendar.h"

#include "julian_day.h"
#include "year_cache.h"

#include <algorithm>

namespace calendar {

namespace {

// Two-hour index of a clock time: 0 for 00:00–00:59, 1 for 01:00–02:59 … 11 for
// 21:00–22:59, and 11 (not 0) for 23:00–23:59.
int twoHourIndex(int hour)
{
    return std::min(11, (hour + 1) / 2);
}

// Adds whole years, then months (day clamped to the target month), then days (rolling over
// through the day count). The chart shows the resulting date; the periods use its year.
Date addOffset(const Date &from, int years, int months, int days)
{
    int y = from.year + years;
    int m = from.month + months;
    y += (m - 1) / 12;
    m = (m - 1) % 12 + 1;
    // Years and months are added in two steps, each clamping the day on its own.
    int d = std::min(from.day, daysInMonth(from.year + years, from.month));
    d = std::min(d, daysInMonth(y, m));
    const jd::Ymd r = jd::ymdOf(jd::jdnOf(y, m, d) + days);
    return {r.y, r.m, r.d};
}

} // namespace

LuckSpan luckSpan(const Moment &earlier, const Moment &later)
{
    int days = jd::jdnOf(later.year, later.month, later.day)
        - jd::jdnOf(earlier.year, earlier.month, earlier.day);
    int twoHours = twoHourIndex(later.hour) - twoHourIndex(earlier.hour);
    if (twoHours < 0) {
        twoHours += 12;
        days -= 1;
    }
    return {days, twoHours};
}

LuckCycle luckCycle(const FourPillars &chart, int gender)
{
    LuckCycle out;
    if (!isValidMoment(chart.moment) || !chart.year.isValid())
        return out;
    // A chart assembled by hand may lack the jie moments: take them from its moment.
    std::int64_t previousJie = chart.previousJieSeconds, nextJie = chart.nextJieSeconds;
    if (previousJie == 0 || nextJie == 0) {
        const FourPillars own = fourPillars(chart.moment);
        previousJie = own.previousJieSeconds;
        nextJie = own.nextJieSeconds;
    }
    const bool yang = chart.year.stemIndex() % 2 == 0;
    const bool male = gender == 1;
    out.forward = yang == male;
    const int direction = out.forward ? 1 : -1;

    const Moment &t = chart.moment;
    const LuckSpan span = out.forward
        ? luckSpan(t, detail::momentOfCstSeconds(nextJie))
        : luckSpan(detail::momentOfCstSeconds(previousJie), t);

    // Three days make a year, one day four months, one two-hour period ten days.
    const int months = 4 * span.days + 10 * span.twoHours / 30;
    const int years = months / 12;
    const int restMonths = months - 12 * years;
    const int restDays = 10 * span.twoHours - 30 * (10 * span.twoHours / 30);
    out.startOffset = {years, restMonths, restDays};
    const Date start = addOffset(t.date(), years, restMonths, restDays);
    out.start = {start.year, start.month, start.day, t.hour, t.minute, t.second};
    out.startYear = start.year;

    const int birthYear = t.year;
    const auto fillYears = [&](LuckPeriod &p, int count) {
        p.yearCount = std::clamp(count, 0, int(p.years.size()));
        for (int j = 0; j < p.yearCount; ++j) {
            const int y = p.startYear + j;
            p.years[j] = {y, Pair{((y - 4) % 60 + 60) % 60},
                          chart.hour.shifted(direction * (y - birthYear + 1))};
        }
    };

    LuckPeriod &first = out.periods[0];
    first.startYear = birthYear;
    first.endYear = out.startYear - 1;
    first.startAge = 1;
    fillYears(first, out.startYear - birthYear);
    for (int k = 1; k <= 10; ++k) {
        LuckPeriod &p = out.periods[k];
        p.startYear = out.startYear + 10 * (k - 1);
        p.endYear = p.startYear + 9;
        p.startAge = p.startYear - birthYear + 1;
        p.pair = chart.month.shifted(direction * k);
        fillYears(p, 10);
    }
    return out;
}

} // namespace calendar
