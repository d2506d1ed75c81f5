#include "bazi_boundaries.h"

#include "calendar/year_cache.h"

#include <QJsonObject>

#include <algorithm>
#include <cstdlib>

using namespace calendar;

namespace {

std::int64_t secondsOf(const Moment &m) { return detail::cstSecondsOfMoment(m); }
Moment momentOf(std::int64_t s) { return detail::momentOfCstSeconds(s); }

std::array<Pair, 4> pillarsAt(const Moment &m)
{
    const FourPillars fp = fourPillars(m);
    return {fp.year, fp.month, fp.day, fp.hour};
}

QString clock(int hour)
{
    return QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
}

QString duration(std::int64_t seconds)
{
    seconds = std::llabs(seconds);
    const std::int64_t minutes = seconds / 60, rest = seconds % 60;
    if (minutes == 0)
        return QStringLiteral("%1秒").arg(rest);
    return rest == 0 ? QStringLiteral("%1分钟").arg(minutes) : QStringLiteral("%1分%2秒").arg(minutes).arg(rest);
}

// The boundary at chart second `at` seen from the chart second `now`: the twin is the first
// second past it, or the last second before it. `shift` turns chart seconds back into
// entered seconds (the true-solar-time offset).
BaziBoundary boundaryAt(BoundaryKind kind, const QString &name, std::int64_t at, std::int64_t now,
                        std::int64_t shift)
{
    const std::int64_t otherSide = now < at ? at : at - 1;
    const Moment twinChart = momentOf(otherSide);
    BaziBoundary b;
    b.kind = kind;
    b.name = name;
    b.seconds = at - now;
    b.pillars = pillarsAt(twinChart);
    b.twin = momentOf(otherSide - shift);
    return b;
}

// The boundary that separates two charts whose pillars differ: a jie when the month pillar
// changed, else 23:00 when the day did, else the hour change.
QString boundaryBetween(const Moment &earlier, const Moment &later)
{
    const FourPillars a = fourPillars(earlier), b = fourPillars(later);
    if (a.month != b.month)
        return previousSolarTerm(later).name();
    if (a.day != b.day)
        return clock(23);
    return clock(later.hour % 2 ? later.hour : later.hour - 1);
}

} // namespace

QString BaziBoundary::kindText() const
{
    switch (kind) {
    case BoundaryKind::Jie:
        return QStringLiteral("jie");
    case BoundaryKind::Day:
        return QStringLiteral("day");
    case BoundaryKind::Hour:
        return QStringLiteral("hour");
    case BoundaryKind::SolarTime:
        return QStringLiteral("solarTime");
    case BoundaryKind::LateZi:
        return QStringLiteral("lateZi");
    }
    return {};
}

QString BaziBoundary::note() const
{
    const QString what = kind == BoundaryKind::Jie ? name
        : kind == BoundaryKind::Day                ? name + QStringLiteral("换日")
                                                   : name + QStringLiteral("换时");
    if (kind == BoundaryKind::LateZi)
        return fromLateZi ? QStringLiteral("按夜子时（日柱不换）排盘，未保存；点此回到 23:00 换日的命盘")
                          : QStringLiteral("夜子时：另一派日柱不换，仍为%1日，点此按夜子时排盘").arg(pillars[2].text());
    if (kind == BoundaryKind::SolarTime)
        return QStringLiteral("真太阳时校正%1跨过%2，点此看校正前的命盘").arg(duration(seconds), name);
    if (seconds == 0)
        return QStringLiteral("正值%1，点此看交接前的命盘").arg(what);
    return seconds > 0 ? QStringLiteral("距%1还有%2，点此看交接后的命盘").arg(what, duration(seconds))
                       : QStringLiteral("%1已过%2，点此看交接前的命盘").arg(what, duration(seconds));
}

FourPillars lateZiPillars(const FourPillars &pillars)
{
    FourPillars out = pillars;
    if (pillars.moment.hour == 23)
        out.day = pillars.day.shifted(-1); // days run on without a break: the civil date's pair
    return out;
}

QList<BaziBoundary> baziBoundaries(const Moment &entered, const Moment &chartMoment, bool lateZiReading)
{
    QList<BaziBoundary> out;
    if (!isValidMoment(entered) || !isValidMoment(chartMoment))
        return out;
    const std::int64_t now = secondsOf(chartMoment);
    const std::int64_t shift = now - secondsOf(entered);
    auto consider = [&](BoundaryKind kind, const QString &name, std::int64_t at, std::int64_t window) {
        if (std::llabs(at - now) <= window && isValidMoment(momentOf(at)) && isValidMoment(momentOf(at - 1)))
            out << boundaryAt(kind, name, at, now, shift);
    };

    const FourPillars fp = fourPillars(chartMoment);
    const SolarTerm previous = previousSolarTerm(chartMoment);
    const std::int64_t previousJie = fp.previousJieSeconds, nextJie = fp.nextJieSeconds;
    // The jie's name: the previous term is the jie itself when it opened this month.
    const QString previousName = previous.cstSeconds == previousJie
        ? previous.name()
        : solarTermName((previous.termIndex + 23) % 24);
    consider(BoundaryKind::Jie, previousName, previousJie, kJieWindowSeconds);
    consider(BoundaryKind::Jie, solarTermName(((previous.termIndex % 2 ? previous.termIndex + 2 : previous.termIndex + 1)) % 24),
             nextJie, kJieWindowSeconds);

    // Odd hours change the hour pillar; 23:00 also the day pillar. The nearest odd hour on
    // either side of the moment.
    const std::int64_t dayStart = now - (now % 86400 + 86400) % 86400;
    for (int hour = -1; hour <= 25; hour += 2) {
        const std::int64_t at = dayStart + hour * 3600;
        const int h = (hour + 24) % 24;
        if (h == 23)
            consider(BoundaryKind::Day, clock(23), at, kDayWindowSeconds);
        else
            consider(BoundaryKind::Hour, clock(h), at, kHourWindowSeconds);
    }

    if (shift != 0 && pillarsAt(entered) != pillarsAt(chartMoment)) {
        BaziBoundary b;
        b.kind = BoundaryKind::SolarTime;
        b.name = shift > 0 ? boundaryBetween(entered, chartMoment) : boundaryBetween(chartMoment, entered);
        b.seconds = shift;
        b.pillars = pillarsAt(entered);
        b.twin = entered;
        b.twinSolar = false;
        out << b;
    }
    std::stable_sort(out.begin(), out.end(), [](const BaziBoundary &a, const BaziBoundary &b) {
        const bool aSolar = a.kind == BoundaryKind::SolarTime, bSolar = b.kind == BoundaryKind::SolarTime;
        if (aSolar != bSolar)
            return bSolar; // the correction note last
        return std::llabs(a.seconds) < std::llabs(b.seconds);
    });
    // The other reading of the 23:00 hour comes after every boundary in time: it is there
    // for the whole hour, not only near an edge.
    if (chartMoment.hour == 23) {
        const FourPillars rule = fourPillars(chartMoment);
        const FourPillars late = lateZiPillars(rule);
        const FourPillars &other = lateZiReading ? rule : late;
        BaziBoundary b;
        b.kind = BoundaryKind::LateZi;
        b.name = clock(23);
        b.seconds = (dayStart + 23 * 3600) - now; // 23:00 − chart moment: −3599..0
        b.pillars = {other.year, other.month, other.day, other.hour};
        b.twin = entered;
        b.fromLateZi = lateZiReading;
        out << b;
    }
    return out;
}

QJsonArray boundariesToJson(const QList<BaziBoundary> &boundaries)
{
    QJsonArray out;
    for (const BaziBoundary &b : boundaries) {
        QJsonArray pillars;
        for (const Pair &p : b.pillars)
            pillars.append(p.text());
        out.append(QJsonObject{
            {QStringLiteral("kind"), b.kindText()},
            {QStringLiteral("name"), b.name},
            {QStringLiteral("seconds"), qint64(b.seconds)},
            {QStringLiteral("pillars"), pillars},
            {QStringLiteral("twin"), b.twin.toString()},
            {QStringLiteral("twinSolar"), b.twinSolar},
            {QStringLiteral("note"), b.note()},
        });
    }
    return out;
}
