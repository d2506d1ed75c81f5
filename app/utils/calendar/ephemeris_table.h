#pragma once

#include <cstdint>

// Two ERFA 2.0.0 quantities the solar-term solver needs, as Chebyshev series on one grid of
// 16-day segments from 1898-12-27 to 2102-01-25 TT:
// - the heliocentric Earth of eraEpv00 (GCRS axes): eraEpv00 sums ~2,000 trigonometric terms
//   (~340,000 instructions a call), these series ~150 multiply-adds. Within 4.8e-13 AU in
//   position (0.1 µas seen from the Earth, ~2.5 µs in a solar term) and 2.0e-12 AU/day in
//   velocity; eraEpv00's own rounding noise is ~2e-13 AU, where more coefficients stop helping.
// - the IAU 2000B nutation in longitude Δψ of eraNut00b (77 terms, ~20,000 instructions):
//   within 2.6e-14 rad (0.005 µas).
// Errors are the worst over 16 moments per segment against ERFA itself, as printed by
// tools/calendar/make_ephemeris_table.cpp --check, the program that samples ERFA at the
// Chebyshev nodes of each segment (first kind) and prints ephemeris_table.cpp. Outside the
// range callers use ERFA.
namespace calendar::astro::detail {

inline constexpr double kTableFirstDay = -36896.0; // TT days from J2000.0
inline constexpr double kTableSegmentDays = 16.0;
inline constexpr int kTableSegments = 4636;
inline constexpr int kEarthCoefficients = 17;
inline constexpr int kNutationCoefficients = 20;
// Coefficients are integers in these units: exact in a double, short as literals.
inline constexpr double kEarthUnitAu = 0x1p-46;
inline constexpr double kNutationUnitRad = 0x1p-50;

using EarthSegment = std::int64_t[3][kEarthCoefficients]; // x, y, z
using NutationSegment = std::int64_t[kNutationCoefficients];

extern const EarthSegment kEarthTable[kTableSegments];
extern const NutationSegment kNutationTable[kTableSegments];

// Value and derivative (per unit of x) of the series c[0..n) at x ∈ [−1, 1], by Clenshaw's
// recurrence, in the coefficients' unit.
inline void chebyshev(const std::int64_t *c, int n, double x, double &value, double &derivative)
{
    double b1 = 0, b2 = 0, d1 = 0, d2 = 0;
    for (int j = n - 1; j >= 1; --j) {
        const double b = 2 * x * b1 - b2 + double(c[j]);
        const double d = 2 * x * d1 - d2 + 2 * b1;
        b2 = b1;
        b1 = b;
        d2 = d1;
        d1 = d;
    }
    value = x * b1 - b2 + double(c[0]);
    derivative = x * d1 - d2 + b1;
}

// Heliocentric Earth position (AU) and velocity (AU/day) at x ∈ [−1, 1] of a segment.
inline void evaluateEarthSegment(const EarthSegment &c, double x, double pv[2][3])
{
    for (int i = 0; i < 3; ++i) {
        double value, derivative;
        chebyshev(c[i], kEarthCoefficients, x, value, derivative);
        pv[0][i] = value * kEarthUnitAu;
        pv[1][i] = derivative * (kEarthUnitAu * 2.0 / kTableSegmentDays);
    }
}

// Δψ (rad) at x ∈ [−1, 1] of a segment.
inline double evaluateNutationSegment(const NutationSegment &c, double x)
{
    double value, derivative;
    chebyshev(c, kNutationCoefficients, x, value, derivative);
    return value * kNutationUnitRad;
}

// Segment index and x ∈ [−1, 1] of TT `days` from J2000.0; false outside the table.
inline bool tableSegment(double days, int &segment, double &x)
{
    const double u = (days - kTableFirstDay) / kTableSegmentDays;
    if (!(u >= 0.0 && u < double(kTableSegments)))
        return false;
    segment = int(u);
    x = 2.0 * (u - segment) - 1.0;
    return true;
}

} // namespace calendar::astro::detail
