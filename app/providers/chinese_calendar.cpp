/*
 * Answers calendar questions from QML by unpacking a QVariant into a moment, asking the calendar
 * functions, and packing the result into strings, maps or WallClock values. The methods that take
 * a moment all go through momentOf, so a value it cannot read ends in an empty string or map. No
 * state is kept between calls, so they can come in any order.
 */
#include "providers/chinese_calendar.h"

#include "calendar/calendar.h"
#include "common_random.h"
#include "model/record_common.h"

namespace {

std::optional<calendar::Moment> momentOf(const QVariant &value)
{
    const std::optional<WallClock> clock = recordvalue::fromVariant<WallClock>(value);
    return clock ? std::optional(clock->moment()) : std::nullopt;
}

} // namespace

ChineseCalendar::ChineseCalendar(QObject *parent) : QObject(parent) {}

WallClock ChineseCalendar::makeDateTime(int year, int month, int day, int hour, int minute) const
{
    // 1582-10-05..14 never existed: the Julian calendar ended on the 4th, the Gregorian
    // began on the 15th. A pick inside the gap lands on the 15th.
    if (year == 1582 && month == 10 && day > 4 && day < 15)
        day = 15;
    // For example, 1582-10-10 goes on as 1582-10-15, while the 4th and the 15th stay as given.
    return WallClock(year, month, day, hour, minute);
}

WallClock ChineseCalendar::now() const
{
    return WallClock::now();
}

QString ChineseCalendar::formatMinute(const QVariant &moment) const
{
    const auto m = momentOf(moment);
    return m ? WallClock(*m).minuteText() : QString();
}

QVariantMap ChineseCalendar::lunarDate(const QVariant &moment) const
{
    const auto m = momentOf(moment);
    if (!m)
        return {};
    const calendar::LunarDate l = calendar::lunarDateOf(*m);
    return {{"year", l.year},          {"month", l.month},
            {"leap", l.leap},          {"day", l.day},
            {"yearWords", l.yearWords()}, {"monthWords", l.monthWords()},
            {"dayWords", l.dayWords()}};
}

QString ChineseCalendar::lunarText(const QVariant &moment, const QString &separator) const
{
    const auto m = momentOf(moment);
    if (!m)
        return {};
    const calendar::LunarDate l = calendar::lunarDateOf(*m);
    // With a four-digit year, mid(11) skips the ten characters of the date and the space, so
    // "2024-01-16 09:30" leaves "09:30".
    return l.yearWords() + QStringLiteral("年") + l.monthWords() + QStringLiteral("月") + l.dayWords()
        + separator + WallClock(*m).minuteText().mid(11);
}

QVariantList ChineseCalendar::lunarMonths(int year) const
{
    QVariantList out;
    for (const calendar::LunarMonth &month : calendar::lunarMonthsOf(year)) {
        // Built just for its monthWords; day 1 is a filler, as the label names no day.
        calendar::LunarDate words{year, month.month, month.leap, 1};
        out << QVariantMap{{"month", month.month},
                           {"leap", month.leap},
                           {"days", month.days},
                           {"label", words.monthWords() + QStringLiteral("月")}};
    }
    return out;
}

WallClock ChineseCalendar::gregorianOfLunar(int year, int month, bool leap, int day, int hour, int minute) const
{
    const auto date = calendar::gregorianOfLunar(year, month, leap, day);
    if (!date)
        return {};
    // The clock time plays no part in the lunar lookup and is attached to the civil date as given.
    return WallClock(date->year, date->month, date->day, hour, minute);
}

QString ChineseCalendar::siZhu(const QVariant &moment) const
{
    const auto m = momentOf(moment);
    return m ? calendar::fourPillars(*m).joined() : QString();
}

WallClock ChineseCalendar::randomDate() const
{
    return WallClock(common::getRandomDate(WallClock::now().moment()));
}

int ChineseCalendar::daysInMonth(int year, int month) const
{
    return calendar::daysInMonth(year, month);
}
