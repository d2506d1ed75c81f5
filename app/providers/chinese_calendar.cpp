#include "providers/chinese_calendar.h"

#include "calendar/calendar.h"
#include "common_random.h"

namespace {

std::optional<calendar::Moment> momentOf(const QDateTime &dateTime)
{
    if (!dateTime.isValid())
        return std::nullopt;
    const calendar::Moment m = calendar::momentFromQt(dateTime);
    return calendar::isValidMoment(m) ? std::optional(m) : std::nullopt;
}

} // namespace

ChineseCalendar::ChineseCalendar(QObject *parent) : QObject(parent) {}

QDateTime ChineseCalendar::makeDateTime(int year, int month, int day, int hour, int minute) const
{
    // 1582-10-05..14 never existed: the Julian calendar ended on the 4th, the Gregorian
    // began on the 15th. A pick inside the gap lands on the 15th.
    if (year == 1582 && month == 10 && day > 4 && day < 15)
        day = 15;
    return QDateTime(QDate(year, month, day), QTime(hour, minute));
}

QString ChineseCalendar::formatMinute(const QDateTime &dateTime) const
{
    return dateTime.isValid() ? dateTime.toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
}

QVariantMap ChineseCalendar::lunarDate(const QDateTime &dateTime) const
{
    const auto m = momentOf(dateTime);
    if (!m)
        return {};
    const calendar::LunarDate l = calendar::lunarDateOf(*m);
    return {{"year", l.year},          {"month", l.month},
            {"leap", l.leap},          {"day", l.day},
            {"yearWords", l.yearWords()}, {"monthWords", l.monthWords()},
            {"dayWords", l.dayWords()}};
}

QString ChineseCalendar::lunarText(const QDateTime &dateTime, const QString &separator) const
{
    const auto m = momentOf(dateTime);
    if (!m)
        return {};
    const calendar::LunarDate l = calendar::lunarDateOf(*m);
    return l.yearWords() + QStringLiteral("年") + l.monthWords() + QStringLiteral("月") + l.dayWords()
        + separator + dateTime.toString(QStringLiteral("HH:mm"));
}

QVariantList ChineseCalendar::lunarMonths(int year) const
{
    QVariantList out;
    for (const calendar::LunarMonth &month : calendar::lunarMonthsOf(year)) {
        calendar::LunarDate words{year, month.month, month.leap, 1};
        out << QVariantMap{{"month", month.month},
                           {"leap", month.leap},
                           {"days", month.days},
                           {"label", words.monthWords() + QStringLiteral("月")}};
    }
    return out;
}

QDateTime ChineseCalendar::gregorianOfLunar(int year, int month, bool leap, int day, int hour, int minute) const
{
    const auto date = calendar::gregorianOfLunar(year, month, leap, day);
    if (!date)
        return {};
    return QDateTime(QDate(date->year, date->month, date->day), QTime(hour, minute));
}

QString ChineseCalendar::siZhu(const QDateTime &dateTime) const
{
    const auto m = momentOf(dateTime);
    return m ? calendar::fourPillars(*m).joined() : QString();
}

QDateTime ChineseCalendar::randomDate() const
{
    return common::getRandomDate();
}

int ChineseCalendar::daysInMonth(int year, int month) const
{
    // Dates are kept in QDate, which is proleptic Gregorian: the Julian 29 February of
    // 100, 200, 300, 500 … 1500 cannot be stored, so the picker does not offer it.
    return qMin(calendar::daysInMonth(year, month), QDate(year, month, 1).daysInMonth());
}
