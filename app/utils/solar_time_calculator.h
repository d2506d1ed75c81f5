#pragma once

#include "calendar/calendar.h"

#include <QDateTime>

// True solar time (真太阳时) by longitude alone: 4 minutes per degree from the 120°E
// reference meridian of China Standard Time. No equation-of-time term is applied, by design:
// the correction depends on the birthplace only.
namespace solar_time_calculator {

// Whole minutes to add for a longitude in degrees (east positive): (longitude − 120) × 4,
// truncated toward zero (116.3683244 → −14, 121.5 → 6). 0 for a non-finite longitude;
// longitudes beyond ±720° are clamped there so a wild value cannot overflow the date math.
int solarOffsetMinutes(double longitude);

// The wall-clock moment shifted by solarOffsetMinutes(); seconds are kept and the date
// rolls over days, months and years in the facility's civil calendar (Julian before
// 1582-10-15). The result may fall outside the calendar facility's range for moments at
// its very ends; callers that chart it clamp it.
calendar::Moment getSolarTime(const calendar::Moment &moment, double longitude);
// The same on QDateTime wall-clock fields (no zone arithmetic); the result has the input's
// time spec. An invalid input comes back unchanged.
QDateTime getSolarTime(const QDateTime &dateTime, double longitude);

} // namespace solar_time_calculator
