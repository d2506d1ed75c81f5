#pragma once

#include "bazi_boundaries.h"
#include "bazi_hour_unknown.h"
#include "calendar/calendar.h"
#include "solar_time_calculator.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Everything the BaZi chart screen shows about one person, computed from the draft. Pure:
// "now" and the current year come in with the input, so the same input always gives the
// same chart.

struct BaziChartInput {
    calendar::Moment moment;         // the draft's date, or the caller's "now" when it has none
    int gender = 1;                  // 1 male, anything else female
    bool isSolar = false;
    std::optional<double> longitude; // degrees east; see kFallbackLongitude
    int currentYear = 0;             // Gregorian year of the device's current date

    // 时辰不详 (bazi_hour_unknown.h): the civil date of `moment` counts, its clock time and
    // isSolar do not. lookHour 0..11 (子..亥) casts the full chart of that hour of the date
    // instead, as a look that no record holds; any other value: three pillars.
    bool hourUnknown = false;
    int lookHour = -1;
    // How the chart is read beyond the record; both off give the stored rule.
    bool equationOfTime = false; // true solar time adds the equation of time (setting "真太阳时含均时差")
    bool lateZi = false;         // a 23:00–23:59 chart moment read by the 夜子时 school (bazi_boundaries.h)
};

// The region picker's own fallback, used when true solar time is on but the draft never got
// a longitude (address mode with no address picked).
inline constexpr double kFallbackLongitude = 116.3683244;

struct BaziPillar {
    QString pair, stem, branch;
    QString stemGod;   // full name; "" for the day pillar
    QString branchGod; // full name
    QString nayin;     // through fixNaYin
    QString stage;     // growth stage of the branch for the day stem
    QStringList hiddenStems;
    QStringList hiddenGods; // one-character forms, same order as hiddenStems
};

// Luck rows keep pairs as cycle indexes and read their texts from the constant tables on
// demand: a chart has about 110 of them, and copying strings into each would dominate the
// cost of a chart.
struct BaziLuckRow {
    int startYear = 0;
    int age = 0; // start year − birth year
    int dayStem = -1;
    calendar::Pair pair;
    bool current = false;

    const QString &god() const;   // stem ten god of the pair, full name
    QString nayin() const;        // through fixNaYin
    const QString &stage() const; // growth stage of the pair's branch for the day stem
};

struct BaziYearRow {
    int year = 0;
    int dayStem = -1;
    calendar::Pair pair; // the period's pair; no pair on period 0's page
    calendar::Pair annualPair;
    calendar::Pair minorPair;
    bool current = false;

    // Stem ten gods, full names; "" for no pair.
    const QString &pairGod() const;
    const QString &annualGod() const;
    const QString &minorGod() const;
};

struct BaziLuckPage {
    int label = 0; // the period's age label; 0 for period 0
    QList<BaziYearRow> years;
};

struct BaziChart {
    bool valid = false;            // false for a moment, entered or corrected, outside 0001..2200
    QString error;                 // why, when not valid (Chinese)
    calendar::Moment entered;      // as entered (birth line)
    calendar::Moment chartMoment;  // entered, or its true solar time
    bool solarApplied = false;
    double longitudeUsed = 0.0;    // meaningful when solarApplied
    QString animal;                // yearAnimal at the chart moment
    int gender = 1;
    std::array<BaziPillar, 4> pillars; // year, month, day, hour
    QString mingGong, taiYuan, dayVoid, wuxing;
    QStringList stars;             // the eighteen entry texts in display order
    bool forward = true;
    int startYear = 0;             // S
    QList<BaziLuckRow> luckTable;  // periods 1–10
    QList<BaziLuckPage> luckPages; // period 0 only when it has years, then periods 1–10
    QList<BaziBoundary> boundaries; // pillar changes close to the moment (bazi_boundaries.h)

    // The start of luck to the day, as luckCycle counts it, and the year the chart takes as
    // current (the annual year whose month pillars the luck card opens with).
    calendar::LuckOffset startOffset;
    calendar::Date startDate;      // the start moment's date (Julian before 1582-10-15)
    int currentYear = 0;
    // "出生后 3 年 4 个月 10 天起运，2027-05-14 交运"
    QString startLine() const;

    // 时辰不详: pillars[3] is empty (no pair), mingGong empty, the minor-luck pairs empty,
    // the stars decided by the three pillars (starEntriesWithoutHour); no boundaries. In a
    // look (lookHour 0..11) the chart is complete and `look` says which hour it assumes.
    bool hourUnknown = false;
    int lookHour = -1;
    QString look;       // "假设为丙子时", or empty
    QString dayJieNote; // a jie on the date (dayJieNote), or empty
    std::array<BaziHourChoice, 12> hourChoices{};
    // The true-solar-time correction as applied (meaningful when solarApplied), and whether
    // the 夜子时 reading was asked for and applies (the chart moment lies in 23:00–23:59).
    solar_time_calculator::SolarCorrection correction;
    bool lateZi = false;
    // "经度 87.63°，校正 −129 分钟", with the equation of time "经度 87.63°，校正 −129 分 29 秒，
    // 均时差 +14 分 10 秒，共 −115 分 19 秒"; "" without true solar time.
    QString solarLine() const;

    // "生日：2024-01-16 10:00 兔 2024-01-16 09:46" (the last piece empty without true solar
    // time, the text then ending in a space).
    QString birthLine() const;
};

// "yyyy-MM-dd HH:mm" of a wall-clock moment.
QString formatMinute(const calendar::Moment &m);

BaziChart computeBaziChart(const BaziChartInput &input);

// The chart as the tessory-calc "bazi" operation answers it and the chart screen reads it.
QJsonObject baziChartToJson(const BaziChart &chart);
