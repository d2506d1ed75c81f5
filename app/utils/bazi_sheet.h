#pragma once

#include "bazi_chart.h"
#include "chart_sheet.h"

// The sheet of a BaZi chart as its screen shows it: the birth moments (clock and true
// solar time), the place, a boundary close by, the pillar table, 命宫/胎元/旬空 and the
// elements, the stars and the luck periods (the current one Accent). `place` is the birth
// place's name ("" for none), shown with the longitude while true solar time is applied.
chartsheet::Sheet baziSheet(const BaziChart &chart, const QString &name, const QString &place = QString());
