#pragma once

#include "calendar/calendar.h"

namespace common {

// The same calendar day as `moment` at 23:59:59 on the clock. A range ending "on day D"
// therefore includes 23:59:59.0 but not 23:59:59.5 of D; the lists rely on exactly this
// bound, so do not widen it to the end of the second.
calendar::Moment getEndOfTheDay(const calendar::Moment &moment);

} // namespace common
