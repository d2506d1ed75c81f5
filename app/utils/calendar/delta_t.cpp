/*
 * Picks a polynomial by the decimal year and evaluates it with Horner's rule, using one parabola
 * for the far past and future. The guards run in ascending order and each tests only its upper
 * bound, so their order matters and a boundary year belongs to the later piece. Every piece has
 * its own origin, and its coefficients are valid only with that shift and scale.
 */
#include "delta_t.h"

namespace calendar::astro {

namespace {

// Horner evaluation of c[0] + c[1]·t + c[2]·t² + …
template <int N>
constexpr double horner(const double (&c)[N], double t)
{
    // Starts from the highest power, so coefficients must be listed from the constant up; at t = 0
    // the result is c[0].
    double r = 0.0;
    for (int i = N - 1; i >= 0; --i)
        r = r * t + c[i];
    return r;
}

double longTerm(double y)
{
    // Centuries from 1820, where the parabola has its minimum of -20; 2020 gives u = 2 and 108 s.
    const double u = (y - 1820.0) / 100.0;
    return -20.0 + 32.0 * u * u;
}

} // namespace

double deltaTSeconds(double y)
{
    // Coefficients: Espenak & Meeus (2006), NASA/TP-2006-214141, polynomial expressions.
    if (y < -500.0)
        return longTerm(y);
    // This piece and the next take t in centuries; later polynomials take it in years.
    if (y < 500.0) {
        static constexpr double c[] = {10583.6, -1014.41, 33.78311, -5.952053, -0.1798452,
                                       0.022174192, 0.0090316521};
        return horner(c, y / 100.0);
    }
    if (y < 1600.0) {
        static constexpr double c[] = {1574.2, -556.01, 71.23472, 0.319781, -0.8503463,
                                       -0.005050998, 0.0083572073};
        return horner(c, (y - 1000.0) / 100.0);
    }
    if (y < 1700.0) {
        static constexpr double c[] = {120.0, -0.9808, -0.01532, 1.0 / 7129.0};
        return horner(c, y - 1600.0);
    }
    if (y < 1800.0) {
        static constexpr double c[] = {8.83, 0.1603, -0.0059285, 0.00013336, -1.0 / 1174000.0};
        return horner(c, y - 1700.0);
    }
    if (y < 1860.0) {
        static constexpr double c[] = {13.72, -0.332447, 0.0068612, 0.0041116, -0.00037436,
                                       0.0000121272, -0.0000001699, 0.000000000875};
        return horner(c, y - 1800.0);
    }
    if (y < 1900.0) {
        static constexpr double c[] = {7.62, 0.5737, -0.251754, 0.01680668, -0.0004473624,
                                       1.0 / 233174.0};
        return horner(c, y - 1860.0);
    }
    if (y < 1920.0) {
        static constexpr double c[] = {-2.79, 1.494119, -0.0598939, 0.0061966, -0.000197};
        return horner(c, y - 1900.0);
    }
    if (y < 1941.0) {
        static constexpr double c[] = {21.20, 0.84493, -0.076100, 0.0020936};
        return horner(c, y - 1920.0);
    }
    // The origin lies inside the interval, so t runs from -9 to just under 11.
    if (y < 1961.0) {
        static constexpr double c[] = {29.07, 0.407, -1.0 / 233.0, 1.0 / 2547.0};
        return horner(c, y - 1950.0);
    }
    if (y < 1986.0) {
        static constexpr double c[] = {45.45, 1.067, -1.0 / 260.0, -1.0 / 718.0};
        return horner(c, y - 1975.0);
    }
    if (y < 2005.0) {
        static constexpr double c[] = {63.86, 0.3345, -0.060374, 0.0017275, 0.000651814,
                                       0.00002373599};
        return horner(c, y - 2000.0);
    }
    if (y < 2050.0) {
        static constexpr double c[] = {62.92, 0.32217, 0.005589};
        return horner(c, y - 2000.0);
    }
    // The linear term shrinks to zero at 2150, so the result meets the bare parabola without a
    // jump. At 2050 it is 149.28 - 56.28 = 93.0, matching the previous polynomial there.
    if (y < 2150.0)
        return longTerm(y) - 0.5628 * (2150.0 - y);
    return longTerm(y);
}

} // namespace calendar::astro
