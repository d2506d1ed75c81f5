#pragma once

#include "calendar/calendar.h"

#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <array>

// A BaZi chart whose birth hour is not known (时辰不详): three pillars of the civil date, and
// the twelve hour pillars that date can have, each of which the chart can be looked at with.
//
// The clock time is unknown, so nothing that moves the clock applies: the day pillar is the
// civil date's (no 23:00 change, no true-solar-time correction), and the year and month
// pillars are those at 12:00 — where a jie falls on the date, the pillar that holds at noon is
// the one that holds for the larger part of the day; the chart says what the other side is.

// The word that stands in for the hour, on the chart and at the end of the stored siZhu.
QString hourUnknownWord();

// The moment the three pillars (and the luck cycle) of a civil date are cast on: 12:00.
calendar::Moment hourUnknownMoment(const calendar::Date &date);

// "癸卯 乙丑 己卯 时辰不详": the stored siZhu of an hour-unknown chart of that date.
QString siZhuWithoutHour(const calendar::Date &date);

// One of the twelve hours of a civil date, 子 first: 子 is 00:00–01:00 (the 23:00–24:00 part
// belongs to the next day's 子), 丑 01:00–03:00, …, 亥 21:00–23:00.
struct BaziHourChoice {
    calendar::Pair pair;     // its stem follows the date's day stem
    calendar::Moment moment; // the middle of the hour, where the look casts the chart
    QString range;           // "01:00–03:00"
};
std::array<BaziHourChoice, 12> hourChoices(const calendar::Date &date);

// "假设为丙子时": how a look at one hour is marked.
QString hourLookText(const calendar::Pair &hour);

// The eighteen star entries without the hour: an entry that is the same for all twelve
// possible hours is shown as it is (the three known pillars decide it); one that differs
// among them reads "天罗-—".
QStringList starEntriesWithoutHour(int gender, const calendar::FourPillars &noon,
                                   const std::array<BaziHourChoice, 12> &hours);

// Where a jie falls on the civil date, the month (at 立春 also the year) pillar depends on the
// hour: "出生当天 14:23 交惊蛰，之前为乙丑月、之后为丙寅月，时辰不详按中午取乙丑月". Empty
// when no jie falls on that date.
QString dayJieNote(const calendar::Date &date);

QJsonArray hourChoicesToJson(const std::array<BaziHourChoice, 12> &hours);
