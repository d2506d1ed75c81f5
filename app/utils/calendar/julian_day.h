#pragma once

// The day-count hub: every civil-calendar conversion and the sixty-day cycle go through the
// Julian Day Number (JDN: the integral Julian Date at 12:00 of the day). Julian calendar
// before 1582-10-15, Gregorian from then on. Integer arithmetic only; valid for years
// −4800..+∞ (the shift by 4800 keeps every division on non-negative operands).
// Algorithms: E. G. Richards, "Calendars", in Explanatory Supplement to the Astronomical
// Almanac, 3rd ed. (2013), ch. 15.11, and Fliegel & Van Flandern, CACM 11 (1968) 657.
namespace calendar::jd {

inline constexpr int kGregorianStartJdn = 2299161; // 1582-10-15 Gregorian = 1582-10-05 Julian

constexpr bool isGregorianDate(int y, int m, int d)
{
    return y > 1582 || (y == 1582 && (m > 10 || (m == 10 && d >= 15)));
}

constexpr int jdnOf(int y, int m, int d)
{
    const int a = (14 - m) / 12;      // 1 for January/February, else 0
    const int yy = y + 4800 - a;      // years since March of −4800, [0, …)
    const int mm = m + 12 * a - 3;    // months since March, [0, 11]
    const int base = d + (153 * mm + 2) / 5 + 365 * yy + yy / 4;
    return isGregorianDate(y, m, d) ? base - yy / 100 + yy / 400 - 32045 : base - 32083;
}

struct Ymd {
    int y, m, d;
};

constexpr Ymd ymdOf(int jdn)
{
    int b = 0, c = 0;
    if (jdn >= kGregorianStartJdn) {
        const int a = jdn + 32044;
        b = (4 * a + 3) / 146097;     // Gregorian 400-year cycles
        c = a - 146097 * b / 4;
    } else {
        c = jdn + 32082;
    }
    const int d = (4 * c + 3) / 1461; // 4-year Julian cycles
    const int e = c - 1461 * d / 4;   // day in the March-based year, [0, 365]
    const int m = (5 * e + 2) / 153;  // month since March, [0, 11]
    return {100 * b + d - 4800 + m / 10, m + 3 - 12 * (m / 10), e - (153 * m + 2) / 5 + 1};
}

// Sexagenary index [0, 59] of the day pillar of a JDN: (J − 11) mod 60.
constexpr int dayCycleIndex(int jdn)
{
    return ((jdn - 11) % 60 + 60) % 60;
}

// 0 Sunday … 6 Saturday.
constexpr int weekdayOf(int jdn)
{
    return (jdn + 1) % 7;
}

static_assert(jdnOf(2000, 1, 1) == 2451545);
static_assert(jdnOf(1582, 10, 15) == kGregorianStartJdn);
static_assert(jdnOf(1582, 10, 4) == kGregorianStartJdn - 1);
static_assert(jdnOf(-4712, 1, 1) == 0); // the Julian Day epoch (Julian calendar)
static_assert(ymdOf(2299160).y == 1582 && ymdOf(2299160).m == 10 && ymdOf(2299160).d == 4);
static_assert(dayCycleIndex(jdnOf(2000, 1, 1)) == 54); // 戊午
static_assert(dayCycleIndex(jdnOf(2024, 1, 1)) == 0);  // 甲子
static_assert(weekdayOf(jdnOf(2000, 1, 1)) == 6);      // a Saturday

} // namespace calendar::jd
