#pragma once

#include "calendar/calendar.h"
#include "gua.h"

#include <QMap>
#include <QString>

#include <array>
#include <optional>

class GuaRepository;

// A LiuYao chart as the chart screen and tessory-calc show it: both hexagrams, every line's
// annotations, hidden lines, spirits, the star line and the texts around the table.
struct LiuyaoChartInput {
    QList<YaoType> lines;                 // six lines, top line first
    std::optional<calendar::Moment> moment; // a Gregorian chart (China Standard Time)
    QString monthText;                    // a ganzhi chart, used when moment is absent
    QString dayText;
};

struct LiuyaoRow {
    QString spirit;  // "" when the day text does not begin with a stem
    QString hidden;  // hidden-line annotation, "" when none
    QString main;    // annotation of the main line, "" while the main hexagram is unknown
    QString changed; // annotation of the changed line, "" without moving lines
    QString mark;    // "世", "应" or ""
    QString move;    // "○" (old yang), "✕" (old yin) or ""
};

struct LiuyaoChart {
    const Gua *main = nullptr;    // nullptr only when the data lacks the code
    const Gua *changed = nullptr; // nullptr when no line moves
    QList<YaoType> lines;
    std::optional<QList<YaoType>> changedLines;

    // The day reference: pillars as shown, the stem choosing the spirits, the void branches.
    QString monthPillar;
    QString dayPillar;
    QString dayStem;
    QString voidBranches;

    QString dateLine;      // "2024-02-10 09:30  星期六  甲辰年 己巳时" or "寅月甲子日"
    QString headerMain;    // "[丙寅月  甲子日]"
    QString headerChanged; // "[旬空：戌亥]"
    QString stars;         // the thirteen stars, space-separated
    std::array<LiuyaoRow, 6> rows; // top line first
};

// The chart of the input. `lines` must hold six lines and a moment must pass
// calendar::isValidMoment; a ganzhi chart takes its texts as given (a damaged stored text
// leaves the cells it feeds empty, never fails).
LiuyaoChart computeLiuyaoChart(const GuaRepository &repository, const LiuyaoChartInput &input);

// The title of a hexagram (Gua::title), or "" for none.
QString guaTitle(const Gua *gua);
