#pragma once

#include "chart_sheet.h"
#include "liuyao_chart.h"

// The sheet of a LiuYao chart as its screen shows it: the question (title), the date line
// (moment), the stars, the header lines and the hexagram titles over the six lines in
// columns (spirit, hidden line, main line, 世/应, move, changed line), top line first.
// `uncast` names the lines that were not cast and read as 少阴 ("" for none).
chartsheet::Sheet liuyaoSheet(const LiuyaoChart &chart, const QString &question,
                              const QStringList &uncast = QStringList());
