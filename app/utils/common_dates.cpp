/*
 * Keeps the date of a moment and replaces its clock time.
 */
#include "common_dates.h"

namespace common {

calendar::Moment getEndOfTheDay(const calendar::Moment &moment)
{
    return {moment.year, moment.month, moment.day, 23, 59, 59};
}

} // namespace common
