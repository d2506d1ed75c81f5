#pragma once

// The calendar facility: the only way the system turns a wall-clock moment into
// sexagenary pairs, solar terms and lunar dates.
//
// Time scale: every Moment is China Standard Time civil time (UTC+8) as the user typed it;
// no time-zone conversion happens anywhere. Dates before 1582-10-15 are Julian-calendar
// dates, later ones Gregorian. Supported range: 0001-01-01 00:00:00 to 2200-12-31 23:59:59;
// every operation accepts any moment for which isValidMoment() is true and never crashes.
//
// Solar terms and new moons are computed astronomically (ERFA's VSOP2000-fitted Earth
// ephemeris, IAU 2006 precession and IAU 2000B nutation for the Sun; ERFA's Meeus-ELP Moon,
// refined with the full ELP 2000-82B of libnova when a new moon falls within three minutes
// of a midnight; ΔT from the Espenak–Meeus 2006 polynomials, a prediction after 2005) and
// cached per year: the first call touching a year costs 1–2 ms, later calls well under a
// microsecond. Term moments are rounded to whole seconds once; every boundary comparison is
// then made in integer seconds, and a moment equal to a term's moment belongs to the period
// that the term opens. Lunar months follow the modern rules (the month holding 冬至 is the
// 11th; in a sui of 13 months the first month without a major term is the leap month),
// with month-start dates reckoned in China Standard Time, except 1912–1928, when the
// official calendar used Beijing's meridian (UT + 7 h 45 m 40 s), and the few months of
// 1645–1911 where the calendars published then differ from the rule (published_months.h).
//
// Results keep pairs as sexagenary indexes; the text accessors return shared strings from
// static tables, so results are cheap to make and to copy. All functions are thread-safe.

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace calendar {

inline constexpr int kMinYear = 1;
inline constexpr int kMaxYear = 2200;

// ---------------------------------------------------------------------------------------
// Dates, moments and the day-count hub

// A civil date: Julian calendar before 1582-10-15, Gregorian from then on.
struct Date {
    int year = 0;  // [1, 2200] for valid input; year 0 may appear in lunar-year context
    int month = 0; // [1, 12]
    int day = 0;   // [1, 31]
    friend bool operator==(const Date &, const Date &) = default;
    QString toString() const; // "YYYY-MM-DD"
};

// A wall-clock moment, China Standard Time, no time zone.
struct Moment {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;   // [0, 23]
    int minute = 0; // [0, 59]
    int second = 0; // [0, 59]
    friend bool operator==(const Moment &, const Moment &) = default;
    Date date() const { return {year, month, day}; }
    QString toString() const; // "YYYY-MM-DD HH:MM:SS"
    // toString()'s text as bytes for a moment with no negative part (at most 40 of them);
    // the end. For writers that keep their own buffer.
    char *writeText(char *out) const;
};

// True for an existing calendar date inside 0001-01-01..2200-12-31 (1582-10-05..14 do not
// exist; 29 February follows the Julian rule before 1582 and the Gregorian rule after).
bool isValidDate(int year, int month, int day);
bool isValidDate(const Date &d);
// isValidDate() of its date and a time of day 00:00:00..23:59:59.
bool isValidMoment(const Moment &m);

// Fields copied unchanged, no zone math. QDate itself is proleptic Gregorian; the fields
// are simply read as the facility's civil calendar.
Moment momentFromQt(const QDate &date, const QTime &time);
Moment momentFromQt(const QDateTime &dateTime);
QDateTime toQDateTime(const Moment &m); // local time spec, fields copied unchanged

// Parses "YYYY-MM-DD HH:MM:SS" (seconds optional) / "YYYY-MM-DD"; nullopt when malformed or
// not valid by isValidMoment()/isValidDate().
std::optional<Moment> parseMoment(const QString &text);
std::optional<Date> parseDate(const QString &text);

// Julian Day Number (the integral JD at 12:00) of a civil date, Julian calendar before
// 1582-10-15. Defined for any year (astronomical numbering); the day-count hub of every
// conversion.
int julianDayNumber(int year, int month, int day);
inline int julianDayNumber(const Date &d) { return julianDayNumber(d.year, d.month, d.day); }
Date dateOfJulianDayNumber(int jdn);
// Days in a month of the civil calendar (October 1582 reports 31 but has 21 days).
int daysInMonth(int year, int month);

// ---------------------------------------------------------------------------------------
// Pairs

// A pair of the sexagenary cycle, kept as its index; 甲子 = 0 … 癸亥 = 59. A default Pair
// (index -1) is "no pair": its texts are empty.
struct Pair {
    int index = -1; // [0, 59] or -1

    bool isValid() const { return index >= 0; }
    int stemIndex() const { return index < 0 ? -1 : index % 10; }   // [0, 9]
    int branchIndex() const { return index < 0 ? -1 : index % 12; } // [0, 11]
    const QString &text() const;   // "甲子"; "" for no pair
    const QString &stem() const;   // "甲"
    const QString &branch() const; // "子"
    const QString &nayin() const;  // nayinOf(); unfixed name ("覆灯火"): pass through fixNaYin
    QString wuxing() const;        // stem phase then branch phase, "木水" for 甲子
    Pair shifted(int steps) const; // cyclic move, negative steps go backward
    operator const QString &() const { return text(); }
    friend bool operator==(const Pair &, const Pair &) = default;

    static Pair fromText(const QString &pair); // no pair when the text is not one of the 60
    // The pair of stem [0, 9] and branch [0, 11]; they must share their parity (yang stems
    // go with yang branches), else the pair is one of the cycle's but not of these two.
    static constexpr Pair ofStemBranch(int stem, int branch) { return {((6 * stem - 5 * branch) % 60 + 60) % 60}; }
};

// ---------------------------------------------------------------------------------------
// Solar terms

// Term indexes follow the year order 冬至 = 0, 小寒 = 1, 大寒 = 2, 立春 = 3, … 大雪 = 23;
// odd indexes are the twelve jie terms that open months, even ones the major terms (中气).
// Term k is where the Sun's apparent geocentric ecliptic longitude reaches 270° + 15°·k.
const QString &solarTermName(int termIndex); // "" outside [0, 23]

struct SolarTerm {
    int termIndex = -1;          // [0, 23]
    std::int64_t cstSeconds = 0; // seconds since JDN 0 00:00 CST, rounded once
    Moment moment() const;       // China Standard Time, whole seconds
    const QString &name() const { return solarTermName(termIndex); }
};

// The terms whose moments fall in civil year `year` (in the calendar of that year), in time
// order: 24 in Gregorian years; in Julian years (to 1582) 23 to 25 when a term sits at the
// turn of the year. Years 1..2200; empty outside.
std::vector<SolarTerm> solarTermsOfYear(int year);

// ---------------------------------------------------------------------------------------
// Lunar calendar

struct LunarDate {
    int year = 0;      // lunar year number (changes at 正月初一); 0 for January of year 1
    int month = 0;     // [1, 12]
    bool leap = false; // a leap month carries the number of the month before it
    int day = 0;       // [1, 30]

    QString yearWords() const;  // 二〇二三
    QString monthWords() const; // 正 … 冬 腊, with a leading 闰 for a leap month
    QString dayWords() const;   // 初一 … 三十
    friend bool operator==(const LunarDate &, const LunarDate &) = default;
};

struct LunarMonth {
    int month = 0; // [1, 12]
    bool leap = false;
    Date firstDay; // civil date of the new moon (CST)
    int days = 0;  // 29 or 30
};

// The months of lunar year `year` (from 正月 to the month before the next 正月), 12 or 13.
// Years 0..2200; empty outside.
std::vector<LunarMonth> lunarMonthsOf(int year);
// The same months by today's rule alone: for 1645–1911, lunarMonthsOf follows the calendars
// published in those years where they differ (a month start a day apart, or the leap month
// placed one month away; a few dozen months in all).
std::vector<LunarMonth> lunarMonthsByRule(int year);

// The lunar date of the civil date of m (the lunar day does not move at 23:00).
LunarDate lunarDateOf(const Moment &m);
// The civil date of a lunar day; nullopt for a year outside 1..2200, a month the year does
// not have, a day below 1 or beyond the month's length.
std::optional<Date> gregorianOfLunar(int year, int month, bool leap, int day);

// ---------------------------------------------------------------------------------------
// Pillars and day facts

const QString &yearAnimal(const Moment &m);   // 鼠 … 猪 of the lunar year (正月初一)
Pair yearPillar(const Moment &m);              // changes at the moment of 立春
Pair yearPillarByLichunDay(const Moment &m);   // changes at 00:00 of 立春's civil date
Pair monthPillar(const Moment &m);             // changes at the moment of each jie term
Pair dayPillar(const Moment &m);               // from 23:00 on, the next civil day's pair
Pair hourPillar(const Moment &m);              // stem follows dayPillar at the same moment

const QString &voidOf(const Pair &p);          // "戌亥" for 甲子; "" for no pair
const QString &voidOf(const QString &pair);    // "" when the text is not a pair
const QString &dayVoid(const Moment &m);
const QString &hourVoid(const Moment &m);

// The latest of the 24 terms whose moment is at or before m.
SolarTerm previousSolarTerm(const Moment &m);
// "日" "一" … "六" for Sunday … Saturday of the civil date (does not move at 23:00).
const QString &weekdayInChinese(const Moment &m);

// NaYin name of a pair, as tabulated (甲辰/乙巳 give "覆灯火"; show it through fixNaYin).
const QString &nayinOf(const Pair &p);
const QString &nayinOf(const QString &pair); // "" when the text is not a pair

// ---------------------------------------------------------------------------------------
// Four pillars and luck cycle

struct FourPillars {
    Moment moment;
    Pair year, month, day, hour;
    Pair taiYuan; // conception pillar: month stem + 1, month branch + 3

    // 0 year, 1 month, 2 day, 3 hour
    const Pair &pillar(int i) const
    {
        return i == 0 ? year : i == 1 ? month : i == 2 ? day : hour;
    }
    const QString &dayVoid() const { return voidOf(day); }
    // The four pairs joined by single spaces, "癸卯 乙丑 己卯 己巳": the stored siZhu form.
    QString joined() const
    {
        return year.text() + u' ' + month.text() + u' ' + day.text() + u' ' + hour.text();
    }

    // The jie terms around the moment, kept for luckCycle: the last at or before the
    // moment and the first strictly after it (CST seconds).
    std::int64_t previousJieSeconds = 0;
    std::int64_t nextJieSeconds = 0;
};

FourPillars fourPillars(const Moment &m);

struct LuckYear {
    int year = 0;     // Gregorian (civil) year
    Pair annualPair;  // (year − 4) mod 60
    Pair minorPair;   // hour pillar moved (year − B + 1) steps with the cycle's direction
};

struct LuckPeriod {
    int startYear = 0;
    int endYear = 0;  // period 0: S − 1 (may be below startYear when it has no years)
    int startAge = 0; // nominal age (虚岁)
    Pair pair;        // no pair for period 0
    int yearCount = 0;                 // [0, 12]; 10 for periods 1..10
    std::array<LuckYear, 12> years{};  // the first yearCount entries are meaningful
};

// How long after the birth the luck starts: y years, m months (0..11) and d days (0, 10 or
// 20), the offset the start moment adds to the birth moment.
struct LuckOffset {
    int years = 0;
    int months = 0;
    int days = 0;
    friend bool operator==(const LuckOffset &, const LuckOffset &) = default;
};

struct LuckCycle {
    bool forward = true;
    int startYear = 0; // S
    Moment start;      // the start moment T + y years + m months + d days
    LuckOffset startOffset; // y, m, d
    std::array<LuckPeriod, 11> periods{};
};

// gender 1 is male, any other value female.
LuckCycle luckCycle(const FourPillars &chart, int gender);

// Day difference and two-hour difference of a luck span (exposed for tests): E and L are the
// earlier and later ends. Returns {D, H} after the negative-H borrow.
struct LuckSpan { int days; int twoHours; };
LuckSpan luckSpan(const Moment &earlier, const Moment &later);

} // namespace calendar
