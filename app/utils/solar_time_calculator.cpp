#include "solar_time_calculator.h"

#include "calendar/astronomy.h"
#include "calendar/delta_t.h"
#include "calendar/year_cache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
    return shiftedMoment(moment, std::int64_t(solarOffsetMinutes(longitude)) * 60);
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

double equationOfTimeSeconds(const calendar::Moment &cst)
{
    if (!calendar::isValidMoment(cst))
        return 0.0;
    // JD(UT) − 2451545 = JDN − 0.5 + (clock − 8 h)/day − 2451545; TT = UT + ΔT.
    const double clockDays = (cst.hour * 3600.0 + cst.minute * 60.0 + cst.second - 8 * 3600.0) / 86400.0;
    const double utDays = double(calendar::julianDayNumber(cst.year, cst.month, cst.day) - 2451545) - 0.5 + clockDays;
    const double ttDays = utDays + calendar::astro::deltaTSeconds(2000.0 + utDays / 365.25) / 86400.0;
    return calendar::astro::equationOfTimeSeconds(ttDays);
}

SolarCorrection solarCorrection(const calendar::Moment &entered, double longitude, bool withEquationOfTime)
{
    SolarCorrection c;
    if (!withEquationOfTime) {
        c.longitudeSeconds = solarOffsetMinutes(longitude) * 60;
        return c;
    }
    c.withEquation = true;
    if (std::isfinite(longitude)) {
        const double lon = std::clamp(longitude, -kLongitudeLimit, kLongitudeLimit);
        c.longitudeSeconds = int(std::lround((lon - kReferenceMeridian) * kMinutesPerDegree * 60.0));
    }
    c.equationSeconds = int(std::lround(equationOfTimeSeconds(entered)));
    return c;
}

calendar::Moment shiftedMoment(const calendar::Moment &moment, std::int64_t seconds)
{
    return calendar::detail::momentOfCstSeconds(calendar::detail::cstSecondsOfMoment(moment) + seconds);
}

QString signedSpan(int seconds)
{
    const QChar sign = seconds < 0 ? QChar(0x2212) : QChar(u'+');
    const int a = std::abs(seconds), minutes = a / 60, rest = a % 60;
    if (a == 0)
        return QStringLiteral("0 分钟");
    if (rest == 0)
        return sign + QStringLiteral("%1 分钟").arg(minutes);
    if (minutes == 0)
        return sign + QStringLiteral("%1 秒").arg(rest);
    return sign + QStringLiteral("%1 分 %2 秒").arg(minutes).arg(rest);
}

} // namespace solar_time_calculator
