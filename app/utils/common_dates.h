#pragma once

#include <QDateTime>

namespace common {

// The local date-time of the same calendar day as `moment` at 23:59:59.000. A range
// ending "on day D" therefore includes 23:59:59.0 but not 23:59:59.5 of D; the lists rely
// on exactly this bound, so do not widen it to the end of the second.
QDateTime getEndOfTheDay(const QDateTime &moment);

} // namespace common
