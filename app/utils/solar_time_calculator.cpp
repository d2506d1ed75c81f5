#include "solar_time_calculator.h"

#include <algorithm>
#include <cmath>

namespace solar_time_calculator {

namespace {

constexpr double kReferenceMeridian = 120.0; // degrees east; China Standard Time
constexpr double kMinutesPerDegree = 4.0;    // 1440 min / 360°
constexpr double kLongitudeLimit = 720.0;

} // namespace

int solarOffsetMinutes(double longitude)
{
    if (!std::isfinite(longitude))
        return 0;
    const double lon = std::clamp(longitude, -kLongitudeLimit, kLongitudeLimit);
    return int(std::trunc((lon - kReferenceMeridian) * kMinutesPerDegree));
}

calendar::Moment getSolarTime(const calendar::Moment &moment, double longitude)
{
    const int offset = solarOffsetMinutes(longitude);
    // Through the day-count hub so that the civil calendar (Julian before 1582) is kept.
    const std::int64_t minuteOfDay = std::int64_t(moment.hour) * 60 + moment.minute + offset;
    const std::int64_t dayShift = minuteOfDay >= 0 ? minuteOfDay / 1440 : -((-minuteOfDay + 1439) / 1440);
    const int minutes = int(minuteOfDay - dayShift * 1440); // [0, 1439]
    const calendar::Date date = calendar::dateOfJulianDayNumber(
        calendar::julianDayNumber(moment.year, moment.month, moment.day) + int(dayShift));
    return {date.year, date.month, date.day, minutes / 60, minutes % 60, moment.second};
}

QDateTime getSolarTime(const QDateTime &dateTime, double longitude)
{
    if (!dateTime.isValid())
        return dateTime;
    // Fields only: a UTC copy avoids daylight-saving gaps of the machine's zone.
    QDateTime wall(dateTime.date(), dateTime.time(), Qt::UTC);
    wall = wall.addSecs(qint64(solarOffsetMinutes(longitude)) * 60);
    QDateTime out = dateTime;
    out.setDate(wall.date());
    out.setTime(wall.time());
    return out;
}

} // namespace solar_time_calculator
