#pragma once

#include "chart_input.h"
#include "chart_sheet.h"
#include "model/record_kind.h"

// The sheet of a record's chart, stored or still being entered, computed as the chart screen
// computes it. `currentYear` (Gregorian, of "now") marks the current luck period of a BaZi
// chart; it comes in so the same record always gives the same sheet.
// `options`: how the user reads charts (the screen's setting and view; BaZi only).
chartsheet::Sheet recordSheet(const AnyRecord &record, int currentYear, const ChartOptions &options = {});
