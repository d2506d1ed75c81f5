#include "common_dates.h"

#include <QTimeZone>

namespace common {

QDateTime getEndOfTheDay(const QDateTime &moment)
{
    if (!moment.isValid())
        return {};
    const QDateTime local = moment.toLocalTime();
    return QDateTime(local.date(), QTime(23, 59, 59, 0), Qt::LocalTime);
}

} // namespace common
