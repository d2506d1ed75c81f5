#pragma once

#include "calendar/calendar.h"
#include "qimen_calculator.h"

// A whole QiMen chart: the layers come from the chart moment (a random moment when one was
// drawn), while the pillars, voids, horse, marks and framed stems come from the real moment
// (the record's date). Both moments are China Standard Time wall-clock readings.
struct QimenChart {
    bool valid = false; // false when either moment is outside the calendar's range
    calendar::Moment chartMoment;
    calendar::Moment realMoment;

    calendar::SolarTerm term; // solar term in force at the chart moment
    qimen_calculator::DunJu dunJu;
    qimen_calculator::Plate earth;   // palaces 1..9, one stem each
    qimen_calculator::Plate heaven;  // outer palaces; palace 2 may carry two stems
    qimen_calculator::Plate stars;
    qimen_calculator::Plate doors;
    qimen_calculator::Plate spirits;
    QString dutyStar, dutyDoor, xunHead, xunStem;
    QString hourStem;     // of the chart moment, as placed (甲 hours: the instrument stem)
    int targetPalace = 0; // earth palace of hourStem [1, 9]

    calendar::FourPillars pillars; // of the real moment
    QString dayVoid, hourVoid;     // of the real moment
    ganzhi::Branch horse;          // getYima of the real hour branch
    QString dayStem, realHourStem; // stems framed on the chart (safeGetShiGan)
    qimen_calculator::Plate marks; // "〇", "🐴", "〇🐴" or "" per palace; never on 5

    // The earth stem(s) shown in a palace: palace 2 also carries the centre's stem.
    QString earthShown(int palace) const;
};

QimenChart computeQimenChart(const calendar::Moment &chartMoment, const calendar::Moment &realMoment);
