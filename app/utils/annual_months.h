#pragma once

#include "calendar/calendar.h"

#include <QJsonArray>

#include <cstdint>
#include <optional>
#include <vector>

// The twelve month pillars (流月) of an annual year: from the 寅 month that the 立春 of civil
// year Y opens to the 丑 month that the following 小寒 opens, each with the jie term that
// opens it. The pairs follow the month rule (the 寅 month's stem from the annual year's stem:
// 甲己 丙寅, 乙庚 戊寅, 丙辛 庚寅, 丁壬 壬寅, 戊癸 甲寅), the moments the calendar's terms.
namespace annual_months {

struct AnnualMonth {
    calendar::Pair pair;
    calendar::SolarTerm jie;      // the jie term that opens the month
    std::int64_t endSeconds = 0;  // the next jie (CST seconds, as jie.cstSeconds): the month ends before it
};

// Twelve months, 寅 first; empty for a year whose months leave the calendar's range (below 1,
// or from 2200 on, whose 丑 month needs the terms of 2201).
std::vector<AnnualMonth> annualMonths(int year);

// The month of `months` holding the moment, or -1.
int monthIndexAt(const std::vector<AnnualMonth> &months, const calendar::Moment &moment);

// One object per month: "pair", "term" (the jie's name), "moment" ("YYYY-MM-DD HH:MM:SS"),
// "date" ("2/4", month/day of the jie); with a day stem (0..9) also "god", the pair's stem ten
// god; with a moment also "current", whether the month holds it.
QJsonArray toJson(const std::vector<AnnualMonth> &months, int dayStem = -1,
                  const std::optional<calendar::Moment> &now = std::nullopt);

} // namespace annual_months
