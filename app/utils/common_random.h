#pragma once

#include "calendar/calendar.h"

class QRandomGenerator;

namespace common {

// A random wall-clock moment whose year lies between the years of `start` and `end` (only
// the years are used); month, day, hour, minute and second are uniform over what that year
// and month have in the civil calendar, so 29 February appears only in leap years and 31
// only in long months.
calendar::Moment getRandomDateInRange(const calendar::Moment &start, const calendar::Moment &end,
                                      QRandomGenerator *generator = nullptr);

// A random moment from 30 years before to 30 years after `now` (by year).
calendar::Moment getRandomDate(const calendar::Moment &now, QRandomGenerator *generator = nullptr);

} // namespace common
