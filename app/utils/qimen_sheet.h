#pragma once

#include "chart_sheet.h"
#include "qimen_chart.h"

// The sheet of a QiMen chart as its screen shows it: the question (title), the real moment
// and its pillars (moment), the drawn moment when the chart was cast for one, term and 局,
// 值符/值使/旬首, the voids and the horse, then the nine palaces as the screen places them
// (巽4 离9 坤2 / 震3 中5 兑7 / 艮8 坎1 乾6), each with spirit and marks, star and heaven
// stems, door and earth stems.
chartsheet::Sheet qimenSheet(const QimenChart &chart, const QString &question, bool randomMoment);
