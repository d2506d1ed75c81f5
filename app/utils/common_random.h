#pragma once

#include <QDateTime>

class QRandomGenerator;

namespace common {

// A random local date-time whose year lies between the years of `start` and `end` (only the
// years are used); month, day, hour, minute and second are uniform over what that year and
// month have, so 29 February appears only in leap years and 31 only in long months.
QDateTime getRandomDateInRange(const QDateTime &start, const QDateTime &end,
                               QRandomGenerator *generator = nullptr);

// A random date-time from 30 years ago to 30 years ahead of `now`.
QDateTime getRandomDate(const QDateTime &now = QDateTime::currentDateTime(),
                        QRandomGenerator *generator = nullptr);

} // namespace common
