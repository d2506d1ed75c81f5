#pragma once

#include "chart_sheet.h"
#include "liuyao_chart.h"

// The sheet of a LiuYao chart as its screen shows it: the question (title), the date line
// (moment), the stars, the header lines and the hexagram titles over the six lines in
// columns (spirit, hidden line, main line, 世/应, move, changed line), top line first.
// `uncast` names the lines that were not cast and read as 少阴 (empty for none).
chartsheet::Sheet liuyaoSheet(const LiuyaoChart &chart, const QString &question,
                              const QStringList &uncast = QStringList());

// Adds the screen's note on lines not cast ("未定的爻按少阴计：上爻、五爻") to a LiuYao sheet,
// under the stars; nothing when `uncast` is empty.
void addUncastNote(chartsheet::Sheet &sheet, const QStringList &uncast);
