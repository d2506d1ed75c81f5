/*
 * Tests a clock reading against a fixed table of six yearly periods, comparing the fields from
 * year down to second.
 */
#include "calendar/summer_time.h"

#include <tuple>

namespace calendar {

namespace {

auto key(const Moment &m)
{
    // The tuple holds references to the fields of m, so m must outlive it; comparison stops at the
    // first differing field.
    return std::tie(m.year, m.month, m.day, m.hour, m.minute, m.second);
}

} // namespace

const std::array<SummerTimePeriod, 6> &chinaSummerTimePeriods()
{
    static const std::array<SummerTimePeriod, 6> periods{{
        {{1986, 5, 4, 2, 0, 0}, {1986, 9, 14, 2, 0, 0}},
        {{1987, 4, 12, 2, 0, 0}, {1987, 9, 13, 2, 0, 0}},
        {{1988, 4, 17, 2, 0, 0}, {1988, 9, 11, 2, 0, 0}},
        {{1989, 4, 16, 2, 0, 0}, {1989, 9, 17, 2, 0, 0}},
        {{1990, 4, 15, 2, 0, 0}, {1990, 9, 16, 2, 0, 0}},
        {{1991, 4, 14, 2, 0, 0}, {1991, 9, 15, 2, 0, 0}},
    }};
    return periods;
}

bool isChinaSummerTime(const Moment &m)
{
    for (const SummerTimePeriod &p : chinaSummerTimePeriods()) {
        // Half-open range: 1986-09-14 01:59:59 is inside, 02:00:00 is not.
        if (key(p.start) <= key(m) && key(m) < key(p.end))
            return true;
    }
    return false;
}

} // namespace calendar
