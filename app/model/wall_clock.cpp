/*
 * Turns moments read off a China Standard Time clock into text, instants and shifted moments, and
 * back. Conversions that need arithmetic meet in clockSeconds and fromClockSeconds, which count
 * seconds from 1970-01-01 on that clock; fromInstant and toInstant add or subtract the fixed eight
 * hours around them. An invalid value passes through as an invalid result or an empty text, so a
 * caller can test once at the end.
 */
#include "model/wall_clock.h"

#include <QHashFunctions>

namespace {

constexpr qint64 kSecondsPerDay = 86400;
constexpr int kUnixEpochJdn = 2440588; // 1970-01-01

qint64 floorDiv(qint64 a, qint64 b)
{
    // C++ division truncates toward zero, so a negative inexact quotient is lowered by one:
    // floorDiv(-1, 86400) is 0 - 1 = -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// A wall clock given where an instant is wanted (a createdAt from QML, for instance) is
// the instant of that reading in China Standard Time.
[[maybe_unused]] const bool kConverterRegistered = QMetaType::registerConverter<WallClock, QDateTime>(&WallClock::toInstant);

} // namespace

std::optional<WallClock> WallClock::fromText(const QString &text)
{
    const std::optional<calendar::Moment> moment = calendar::parseMoment(text);
    return moment ? std::optional(WallClock(*moment)) : std::nullopt;
}

qint64 WallClock::clockSeconds() const
{
    // Day 0 is 1970-01-01 and earlier days are negative. Both callers check isValid first.
    const qint64 days = calendar::julianDayNumber(m.year, m.month, m.day) - kUnixEpochJdn;
    return days * kSecondsPerDay + m.hour * 3600 + m.minute * 60 + m.second;
}

WallClock WallClock::fromClockSeconds(qint64 seconds)
{
    // Far outside 0001–2200 the day number would not fit an int; such a value is invalid.
    constexpr qint64 kLimit = qint64(1) << 45;
    if (seconds < -kLimit || seconds > kLimit)
        return {};
    const qint64 days = floorDiv(seconds, kSecondsPerDay);
    // Never negative, because the day was rounded down: -1 second gives day -1 and 86399 seconds
    // within it, which is 1969-12-31 23:59:59.
    const qint64 inDay = seconds - days * kSecondsPerDay;
    const calendar::Date d = calendar::dateOfJulianDayNumber(int(days + kUnixEpochJdn));
    WallClock out(d.year, d.month, d.day, int(inDay / 3600), int(inDay / 60 % 60), int(inDay % 60));
    return out.isValid() ? out : WallClock();
}

WallClock WallClock::fromInstant(const QDateTime &instant)
{
    if (!instant.isValid())
        return {};
    // Rounding down keeps instants before 1970 in the right second: -1 ms becomes -1 s, not 0.
    return fromClockSeconds(floorDiv(instant.toMSecsSinceEpoch(), 1000) + kOffsetSeconds);
}

WallClock WallClock::now()
{
    return fromInstant(QDateTime::currentDateTimeUtc());
}

QDateTime WallClock::toInstant() const
{
    if (!isValid())
        return {};
    return QDateTime::fromSecsSinceEpoch(clockSeconds() - kOffsetSeconds, Qt::UTC);
}

WallClock WallClock::addSecs(qint64 seconds) const
{
    if (!isValid())
        return {};
    return fromClockSeconds(clockSeconds() + seconds);
}

QString WallClock::toString() const
{
    return isValid() ? m.toString() : QString();
}

QString WallClock::minuteText() const
{
    return isValid() ? m.toString().left(16) : QString();
}

QString WallClock::dayText() const
{
    return isValid() ? m.date().toString() : QString();
}

std::strong_ordering operator<=>(const WallClock &a, const WallClock &b)
{
    const calendar::Moment &x = a.m;
    const calendar::Moment &y = b.m;
    // Fields are compared from year down to second, and the first difference decides.
    for (const auto &[l, r] : {std::pair{x.year, y.year}, {x.month, y.month}, {x.day, y.day},
                               {x.hour, y.hour}, {x.minute, y.minute}, {x.second, y.second}}) {
        if (l != r)
            return l <=> r;
    }
    return std::strong_ordering::equal;
}

size_t qHash(const WallClock &value, size_t seed)
{
    const calendar::Moment &m = value.moment();
    return qHashMulti(seed, m.year, m.month, m.day, m.hour, m.minute, m.second);
}

QString WallClock::refusalMessage()
{
    return QStringLiteral("日期无效，请选择 0001-01-01 至 2200-12-31 之间存在的日期");
}
