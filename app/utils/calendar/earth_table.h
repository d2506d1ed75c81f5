#pragma once

#include <cstdint>

// The heliocentric Earth of ERFA's eraEpv00 (ERFA 2.0.0) as Chebyshev series, for the
// solar-term solver: eraEpv00 sums ~2,000 trigonometric terms (~340,000 instructions a call),
// the series below about 150 multiply-adds.
//
// Made by tools/calendar/make_earth_table.cpp, which samples eraEpv00 itself at the
// Chebyshev nodes of each 16-day segment (17 nodes, first kind) and prints
// earth_table.cpp. Over its range (1898-12-27 to 2102-01-25 TT) the series follow eraEpv00
// to 4.0e-13 AU in position (0.08 µas seen from the Earth, ~2 µs in a solar term) and
// 1.9e-12 AU/day in velocity, measured at 16 moments per segment; eraEpv00's own rounding
// noise is ~2e-13 AU, where more coefficients stop helping. Outside the range callers use
// eraEpv00.
namespace calendar::astro::detail {

inline constexpr double kEarthTableFirstDay = -36896.0; // TT days from J2000.0
inline constexpr double kEarthTableSegmentDays = 16.0;
inline constexpr int kEarthTableSegments = 4636;
inline constexpr int kEarthTableCoefficients = 17;
// Coefficients are integers in units of 2^-46 AU: exact in a double, short as literals.
inline constexpr double kEarthTableUnitAu = 0x1p-46;

using EarthSegment = std::int64_t[3][kEarthTableCoefficients];

// GCRS axes, heliocentric, per segment: x, y, z coefficients in kEarthTableUnitAu.
extern const EarthSegment kEarthTable[kEarthTableSegments];

// Position (AU) and velocity (AU/day) at x ∈ [−1, 1] of a segment: Clenshaw's recurrence for
// the series and its derivative.
inline void evaluateEarthSegment(const EarthSegment &c, double x, double pv[2][3])
{
    for (int i = 0; i < 3; ++i) {
        double b1 = 0, b2 = 0, d1 = 0, d2 = 0;
        for (int j = kEarthTableCoefficients - 1; j >= 1; --j) {
            const double b = 2 * x * b1 - b2 + double(c[i][j]);
            const double d = 2 * x * d1 - d2 + 2 * b1;
            b2 = b1;
            b1 = b;
            d2 = d1;
            d1 = d;
        }
        pv[0][i] = (x * b1 - b2 + double(c[i][0])) * kEarthTableUnitAu;
        pv[1][i] = (x * d1 - d2 + b1) * (kEarthTableUnitAu * 2.0 / kEarthTableSegmentDays);
    }
}

// Heliocentric Earth (AU, AU/day; GCRS axes) at TT `days` from J2000.0 from the table;
// false outside its range.
inline bool tabulatedEarth(double days, double pv[2][3])
{
    const double u = (days - kEarthTableFirstDay) / kEarthTableSegmentDays;
    if (!(u >= 0.0 && u < double(kEarthTableSegments)))
        return false;
    const int n = int(u);
    evaluateEarthSegment(kEarthTable[n], 2.0 * (u - n) - 1.0, pv);
    return true;
}

} // namespace calendar::astro::detail
