#pragma once

#include "calendar/calendar.h"

#include <array>

namespace calendar {

// China's summer time of 1986–1991: clocks ran one hour ahead of China Standard Time. A
// period is given as clock readings: from 02:00 of its first day (when clocks jumped to
// 03:00) to 02:00 summer time of its last day (when they fell back to 01:00).
// Source: the IANA time zone database, zone Asia/Shanghai, rule "Shang" (PRC) for
// 1986–1991; checked against `zdump -v Asia/Shanghai` of tzdata 2025b.
struct SummerTimePeriod {
    Moment start; // first reading inside
    Moment end;   // first reading after
};

const std::array<SummerTimePeriod, 6> &chinaSummerTimePeriods();

// The reading lies inside one of those periods, the skipped hour (02:00–02:59 of a first
// day) included: such a birth time was most likely read from a summer-time clock.
bool isChinaSummerTime(const Moment &m);

} // namespace calendar
