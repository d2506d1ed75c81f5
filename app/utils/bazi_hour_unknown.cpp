#include "bazi_hour_unknown.h"

#include "bazi_xingsha_calculator.h"

#include <QJsonObject>

using namespace calendar;

namespace {

Moment at(const Date &date, int hour, int minute = 0, int second = 0)
{
    return {date.year, date.month, date.day, hour, minute, second};
}

QString clock(int hour)
{
    return QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
}

// The pillars a jie changes: the month, and at 立春 the year with it.
QString sideText(const FourPillars &side, bool yearChanges)
{
    return (yearChanges ? side.year.text() + u'年' : QString()) + side.month.text() + u'月';
}

} // namespace

QString hourUnknownWord()
{
    return QStringLiteral("时辰不详");
}

Moment hourUnknownMoment(const Date &date)
{
    return at(date, 12);
}

QString siZhuWithoutHour(const Date &date)
{
    const FourPillars fp = fourPillars(hourUnknownMoment(date));
    return fp.year.text() + u' ' + fp.month.text() + u' ' + fp.day.text() + u' ' + hourUnknownWord();
}

std::array<BaziHourChoice, 12> hourChoices(const Date &date)
{
    std::array<BaziHourChoice, 12> hours;
    for (int i = 0; i < 12; ++i) {
        BaziHourChoice &h = hours[i];
        const int start = i == 0 ? 0 : 2 * i - 1;
        const int end = 2 * i + 1;
        h.moment = i == 0 ? at(date, 0, 30) : at(date, 2 * i);
        h.pair = hourPillar(h.moment);
        h.range = clock(start) + QStringLiteral("–") + clock(end);
    }
    return hours;
}

QString hourLookText(const Pair &hour)
{
    return QStringLiteral("假设为%1时").arg(hour.text());
}

QStringList starEntriesWithoutHour(int gender, const FourPillars &noon, const std::array<BaziHourChoice, 12> &hours)
{
    const QString year = noon.year.text(), month = noon.month.text(), day = noon.day.text();
    QStringList shown = BaziXingshaCalculator::starEntries(gender, year, month, day, hours[0].pair.text());
    for (int i = 1; i < 12; ++i) {
        const QStringList other = BaziXingshaCalculator::starEntries(gender, year, month, day, hours[i].pair.text());
        for (qsizetype k = 0; k < shown.size() && k < other.size(); ++k) {
            if (other[k] != shown[k])
                shown[k] = shown[k].section(u'-', 0, 0) + QStringLiteral("-—");
        }
    }
    return shown;
}

QString dayJieNote(const Date &date)
{
    const Moment first = at(date, 0), last = at(date, 23, 59, 59);
    if (!isValidMoment(first) || !isValidMoment(last))
        return {};
    const FourPillars before = fourPillars(first), after = fourPillars(last);
    if (before.month == after.month)
        return {};
    // The one jie of the day: the latest term at or before the day's last second.
    const SolarTerm jie = previousSolarTerm(last);
    const Moment when = jie.moment();
    const bool yearChanges = before.year != after.year;
    const FourPillars noon = fourPillars(hourUnknownMoment(date));
    return QStringLiteral("出生当天 %1:%2 交%3，之前为%4、之后为%5，时辰不详按中午取%6")
        .arg(when.hour, 2, 10, QLatin1Char('0'))
        .arg(when.minute, 2, 10, QLatin1Char('0'))
        .arg(jie.name(), sideText(before, yearChanges), sideText(after, yearChanges), sideText(noon, yearChanges));
}

QJsonArray hourChoicesToJson(const std::array<BaziHourChoice, 12> &hours)
{
    QJsonArray out;
    for (const BaziHourChoice &h : hours) {
        out.append(QJsonObject{
            {QStringLiteral("pair"), h.pair.text()},
            {QStringLiteral("branch"), h.pair.branch()},
            {QStringLiteral("range"), h.range},
            {QStringLiteral("moment"), h.moment.toString()},
        });
    }
    return out;
}
