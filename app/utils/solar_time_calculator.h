#pragma once

#include "calendar/calendar.h"

#include <QDateTime>
#include <QString>

#include <cstdint>

// True solar time (真太阳时) by longitude alone: 4 minutes per degree from the 120°E
// reference meridian of China Standard Time. This is what astronomers call local mean time;
// it is the app's rule for stored charts. The exact reckoning, which also adds the equation
// of time of the date, is `solarCorrection(…, true)` below (the setting "真太阳时含均时差").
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

// ---- With the equation of time -------------------------------------------------------

// The equation of time (apparent − mean solar time, about −14 to +16 minutes over a year)
// at a China Standard Time wall-clock moment, in seconds of time: the moment is taken as
// UT + 8 h, turned into TT by ΔT (delta_t.h) and handed to calendar::astro's
// equationOfTimeSeconds (ERFA's Sun; well under a second of error). 0 for an invalid moment.
double equationOfTimeSeconds(const calendar::Moment &cst);

// The correction a chart's moment gets, in whole seconds. Without the equation of time:
// the longitude's whole minutes of solarOffsetMinutes() (the stored rule). With it: the
// longitude part to the nearest second, (longitude − 120) × 240 s, plus the equation of
// time at the entered moment rounded to the nearest second; each part is rounded on its own
// so that the parts shown add up to the total exactly. (Truncating the longitude to whole
// minutes would throw away up to 59 s, more than the equation of time is good for.)
struct SolarCorrection {
    int longitudeSeconds = 0;
    bool withEquation = false;
    int equationSeconds = 0; // 0 when !withEquation
    int totalSeconds() const { return longitudeSeconds + equationSeconds; }
};
SolarCorrection solarCorrection(const calendar::Moment &entered, double longitude, bool withEquationOfTime);

// The wall-clock moment moved by whole seconds, through the civil calendar (Julian before
// 1582-10-15); may leave the facility's range at its ends, as getSolarTime.
calendar::Moment shiftedMoment(const calendar::Moment &moment, std::int64_t seconds);

// "−129 分钟", "+14 分 10 秒", "−2 秒", "0 分钟": a signed span for the birth line (a true
// minus sign).
QString signedSpan(int seconds);

} // namespace solar_time_calculator
