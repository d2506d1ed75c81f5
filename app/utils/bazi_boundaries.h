#pragma once

#include "calendar/calendar.h"

#include <QJsonArray>
#include <QList>
#include <QString>

#include <array>
#include <cstdint>

// Pillar boundaries close to a BaZi chart's moment: a chart cast a few minutes from one is
// only as sure as the birth time, so the chart says so and offers the chart on the other side
// (the twin).
//
// Watched: a jie term within 15 minutes (month pillar; at 立春 the year pillar too), 23:00
// within 15 minutes (day and hour pillars), any other hour-pillar change (odd hours) within
// 5 minutes, and a true-solar-time correction that carries the chart across any of them.

enum class BoundaryKind {
    Jie,       // "jie"
    Day,       // "day": 23:00
    Hour,      // "hour"
    SolarTime, // "solarTime": the correction itself crossed a boundary
    // "lateZi": a chart moment from 23:00:00 to 23:59:59, which the 夜子时 school reads with
    // the civil date's day pillar (the hour pillar as here). Not another moment but another
    // reading of the same one: its twin is the entered moment itself.
    LateZi,
};

struct BaziBoundary {
    BoundaryKind kind = BoundaryKind::Jie;
    QString name;             // "立春", "23:00", "03:00"; for SolarTime the boundary crossed
    std::int64_t seconds = 0; // boundary − chart moment: positive while still before it;
                              // for SolarTime, corrected − entered moment
    std::array<calendar::Pair, 4> pillars; // year, month, day, hour on the other side
    calendar::Moment twin;    // the entered moment whose chart lies on the other side
    bool twinSolar = true;    // false for SolarTime: the twin is the uncorrected chart
    // LateZi only: the chart is already the 夜子时 reading, so `pillars` and the note lead
    // back to the app's own (23:00) reading.
    bool fromLateZi = false;

    QString kindText() const; // "jie", "day", "hour", "solarTime", "lateZi"
    QString note() const;     // the one line the chart shows
};

inline constexpr std::int64_t kJieWindowSeconds = 15 * 60;
inline constexpr std::int64_t kDayWindowSeconds = 15 * 60;
inline constexpr std::int64_t kHourWindowSeconds = 5 * 60;

// entered: the moment as typed; chartMoment: the moment the pillars are cast on (entered,
// or its true solar time). Nearest boundary first, then the correction's, then the late-zi
// reading; `lateZiReading`: the chart is read by the 夜子时 school (see LateZi).
QList<BaziBoundary> baziBoundaries(const calendar::Moment &entered, const calendar::Moment &chartMoment,
                                   bool lateZiReading = false);

// The 夜子时 reading of the four pillars at a chart moment: from 23:00 on, the day pillar
// of the civil date (one pair before the app's); the hour pillar keeps the stem that follows
// the next day (甲/己 day's 23:00 is 丙子), as that school's common rule has it. Other moments
// come back unchanged.
calendar::FourPillars lateZiPillars(const calendar::FourPillars &pillars);

QJsonArray boundariesToJson(const QList<BaziBoundary> &boundaries);
