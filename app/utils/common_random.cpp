#include "common_random.h"

#include <QRandomGenerator>

namespace common {

QDateTime getRandomDateInRange(const QDateTime &start, const QDateTime &end, QRandomGenerator *generator)
{
    QRandomGenerator *random = generator ? generator : QRandomGenerator::global();
    const int startYear = start.date().year();
    const int span = qMax(0, end.date().year() - startYear);
    const int year = startYear + int(random->bounded(span + 1));
    const int month = 1 + int(random->bounded(12));
    const int day = 1 + int(random->bounded(QDate(year, month, 1).daysInMonth()));
    const int hour = int(random->bounded(24));
    const int minute = int(random->bounded(60));
    const int second = int(random->bounded(60));
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

QDateTime getRandomDate(const QDateTime &now, QRandomGenerator *generator)
{
    return getRandomDateInRange(now.addYears(-30), now.addYears(30), generator);
}

} // namespace common
