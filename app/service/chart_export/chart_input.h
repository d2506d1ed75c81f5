#pragma once

#include "bazi_chart.h"
#include "liuyao_chart.h"
#include "model/bazi.h"
#include "model/liuyao.h"
#include "model/qimen.h"
#include "model/wall_clock.h"

#include <utility>

// How a record becomes the input of its chart: the one path the chart screens (through the
// drafts) and the exports (recordSheet) both take, so a copied or printed chart is the
// chart the screen showed.

// How the user reads charts beyond what a record holds: the setting "真太阳时含均时差"
// (every BaZi chart the user sees, on screen and exported), the late-zi view and the look at
// one hour of an hour-unknown chart (both opened on the chart screen, never stored).
// Defaults: the stored rule.
struct ChartOptions {
    bool equationOfTime = false;
    bool lateZi = false;
    int lookHour = -1; // 0..11 (子..亥): the look; it applies to an hour-unknown record only
};

// `undated` stands in for a record without a birth moment (the screen casts for "now").
BaziChartInput baziChartInput(const Bazi &record, const WallClock &undated, int currentYear,
                              const ChartOptions &options = {});

// The QiMen chart's two moments: `real` (the record's date, or `undated`) gives the
// pillars, voids and horse; `chart` (the drawn moment when there is one) the layers.
struct QimenMoments {
    WallClock real;
    WallClock chart;
    bool random = false;
};
QimenMoments qimenMoments(const Qimen &record, const WallClock &undated);

// A stored "月柱-日柱" split at its first dash: month and day texts, as typed (a text
// without a dash gives itself as both).
std::pair<QString, QString> splitGanZhiDate(const QString &ganZhiDate);

// The record's lines with its date, or, without one, its month and day pair.
LiuyaoChartInput liuyaoChartInput(const Liuyao &record);
