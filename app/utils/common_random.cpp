/*
 * Draws a year first, then a month, a day that exists in that month, and a clock time;
 * getRandomDate only widens the years and delegates.
 */
#include "common_random.h"

#include <QRandomGenerator>

namespace common {

calendar::Moment getRandomDateInRange(const calendar::Moment &start, const calendar::Moment &end,
                                      QRandomGenerator *generator)
{
    QRandomGenerator *random = generator ? generator : QRandomGenerator::global();
    const int first = qBound(calendar::kMinYear, start.year, calendar::kMaxYear);
    // An end year before the start collapses to the start year, so the span passed to bounded() is
    // at least 1.
    const int last = qBound(first, end.year, calendar::kMaxYear);
    const int year = first + int(random->bounded(last - first + 1));
    const int month = 1 + int(random->bounded(12));
    // October 1582 had 21 days: the 5th to the 14th never existed.
    const bool reform = year == 1582 && month == 10;
    int day = 1 + int(random->bounded(reform ? 21 : calendar::daysInMonth(year, month)));
    // Draws 1 to 4 stand as they are; 5 to 21 become 15 to 31.
    if (reform && day > 4)
        day += 10;
    const int hour = int(random->bounded(24));
    const int minute = int(random->bounded(60));
    const int second = int(random->bounded(60));
    return {year, month, day, hour, minute, second};
}

calendar::Moment getRandomDate(const calendar::Moment &now, QRandomGenerator *generator)
{
    calendar::Moment from = now;
    calendar::Moment to = now;
    from.year -= 30;
    to.year += 30;
    return getRandomDateInRange(from, to, generator);
}

} // namespace common
