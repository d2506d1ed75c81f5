#include "astronomy.h"

#include "delta_t.h"
#include "ephemeris_table.h"

#include <erfa.h>
#include <erfam.h>
#include <libnova/lunar.h>

#include <cmath>
#include <limits>

namespace calendar::astro {

namespace {

constexpr double kJ2000 = 2451545.0;          // JD of J2000.0
constexpr double kDaysPerCentury = 36525.0;
constexpr double kTropicalYearDays = 365.242189;
constexpr double kSynodicMonthDays = 29.530588861;      // Meeus ch. 49, eq. 49.1
constexpr double kLightTimeDaysPerAu = ERFA_AULT / ERFA_DAYSEC;
constexpr double kDeg = ERFA_DD2R;
constexpr double kNewtonToleranceDays = 1e-7; // 8.6 ms
constexpr int kMaxNewtonSteps = 8;
constexpr double kOneFullStepIsEnoughDays = 0.05; // 72 min: next error below 1e-6 s
// Newton on the Moon–Sun difference leaves about (λ̈/2λ̇)·step² ≤ 0.04/day·step² after a
// step: once a step is under 8.6 s the next would move the moment by less than 0.1 ms, so it
// is not taken (a third Moon evaluation per new moon saved).
constexpr double kLastMoonStepDays = 1e-4;
// 2000-12-21 13:37 UT, the December solstice of 2000: anchor for term guesses only.
constexpr double kSolstice2000Days = 2451900.068 - kJ2000;

double wrapPi(double a)
{
    a = std::fmod(a, ERFA_D2PI);
    if (a > ERFA_DPI)
        a -= ERFA_D2PI;
    else if (a <= -ERFA_DPI)
        a += ERFA_D2PI;
    return a;
}

// Longitude (rad) and its rate (rad/day) of a GCRS position/velocity in the ecliptic frame rm.
struct Angular {
    double lon;
    double rate;
};

Angular eclipticLongitude(double rm[3][3], double p[3], double v[3])
{
    double e[3], ev[3];
    eraRxp(rm, p, e);
    eraRxp(rm, v, ev);
    const double r2 = e[0] * e[0] + e[1] * e[1];
    return {std::atan2(e[1], e[0]), (e[0] * ev[1] - e[1] * ev[0]) / r2};
}

// Apparent geocentric Sun in the GCRS from the heliocentric Earth: the geometric direction
// at t − τ (light time). The annual aberration is then already in: it equals the Earth's
// heliocentric motion over τ.
Angular apparentSunFrom(double rm[3][3], const double earth[3], const double earthVelocity[3])
{
    const double tau = std::sqrt(earth[0] * earth[0] + earth[1] * earth[1] + earth[2] * earth[2])
        * kLightTimeDaysPerAu;
    double p[3], v[3];
    for (int i = 0; i < 3; ++i) {
        p[i] = -(earth[i] - earthVelocity[i] * tau);
        v[i] = -earthVelocity[i];
    }
    return eclipticLongitude(rm, p, v);
}

// Heliocentric Earth (AU, AU/day; GCRS axes) of eraEpv00 at TT `days`: its Chebyshev table
// where it has one (same values to 5e-13 AU), eraEpv00 itself elsewhere.
void heliocentricEarth(double days, double pvh[2][3])
{
    int segment;
    double x;
    if (detail::tableSegment(days, segment, x)) {
        detail::evaluateEarthSegment(detail::kEarthTable[segment], x, pvh);
        return;
    }
    double pvb[2][3];
    eraEpv00(kJ2000, days, pvh, pvb);
}

// IAU 2000B nutation in longitude (rad) of eraNut00b at TT `days`: its Chebyshev table where
// it has one (same values to 3e-14 rad), eraNut00b itself elsewhere.
double nutationInLongitude(double days)
{
    int segment;
    double x;
    if (detail::tableSegment(days, segment, x))
        return detail::evaluateNutationSegment(detail::kNutationTable[segment], x);
    double dpsi, deps;
    eraNut00b(kJ2000, days, &dpsi, &deps);
    return dpsi;
}

Angular apparentSun(double rm[3][3], double days, double pvh[2][3])
{
    heliocentricEarth(days, pvh);
    return apparentSunFrom(rm, pvh[0], pvh[1]);
}

Angular apparentSun(double rm[3][3], double days)
{
    double pvh[2][3];
    return apparentSun(rm, days, pvh);
}

// Moon mass over Earth + Moon mass (IERS Conventions 2010: Earth/Moon mass ratio 81.30057).
constexpr double kMoonMassFraction = 1.0 / (1.0 + 81.30057);
// Gaussian gravitational constant squared times (1 + EMB/Sun mass ratio): the Sun's pull on
// the barycentre in AU³/day².
constexpr double kSunPull = 0.01720209895 * 0.01720209895 * (1.0 + 1.0 / 328900.56);

constexpr double kNoSample = std::numeric_limits<double>::quiet_NaN();

EarthSample sampleOf(double days, const double pvh[2][3])
{
    double moon[2][3];
    eraMoon98(kJ2000, days, moon);
    EarthSample s{days, {}, {}};
    for (int i = 0; i < 3; ++i) {
        s.emb[i] = pvh[0][i] + kMoonMassFraction * moon[0][i];
        s.embVelocity[i] = pvh[1][i] + kMoonMassFraction * moon[1][i];
    }
    return s;
}

void sunPull(const double p[3], double a[3])
{
    const double r = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    const double f = -kSunPull / (r * r * r);
    for (int i = 0; i < 3; ++i)
        a[i] = f * p[i];
}

// Heliocentric Earth at `days` from the barycentre samples and the geocentric Moon `moon`;
// false when no pair of samples brackets the moment.
bool interpolateEarth(const EarthSample *samples, int count, double days, const double moon[2][3],
                      double earth[3], double earthVelocity[3])
{
    int i = 0;
    while (i + 1 < count && samples[i + 1].days < days)
        ++i;
    if (i + 1 >= count || !(samples[i].days <= days)
        || !(samples[i + 1].days - samples[i].days <= 17.0))
        return false; // no bracketing pair, or a sample not taken (NaN)
    const EarthSample &a = samples[i], &b = samples[i + 1];
    const double h = b.days - a.days, s = (days - a.days) / h;
    const double s2 = s * s, s3 = s2 * s, s4 = s3 * s, s5 = s4 * s;
    // Quintic Hermite basis: values, first and second derivatives at both ends.
    const double h0 = 1 - 10 * s3 + 15 * s4 - 6 * s5, h5 = 10 * s3 - 15 * s4 + 6 * s5;
    const double h1 = s - 6 * s3 + 8 * s4 - 3 * s5, h4 = -4 * s3 + 7 * s4 - 3 * s5;
    const double h2 = 0.5 * s2 - 1.5 * s3 + 1.5 * s4 - 0.5 * s5, h3 = 0.5 * s3 - s4 + 0.5 * s5;
    const double d0 = -30 * s2 + 60 * s3 - 30 * s4, d5 = -d0;
    const double d1 = 1 - 18 * s2 + 32 * s3 - 15 * s4, d4 = -12 * s2 + 28 * s3 - 15 * s4;
    const double d2 = s - 4.5 * s2 + 6 * s3 - 2.5 * s4, d3 = 1.5 * s2 - 4 * s3 + 2.5 * s4;
    double accA[3], accB[3];
    sunPull(a.emb, accA);
    sunPull(b.emb, accB);
    for (int k = 0; k < 3; ++k) {
        const double emb = h0 * a.emb[k] + h1 * h * a.embVelocity[k] + h2 * h * h * accA[k]
            + h5 * b.emb[k] + h4 * h * b.embVelocity[k] + h3 * h * h * accB[k];
        const double embVelocity = (d0 * a.emb[k] + d5 * b.emb[k]) / h + d1 * a.embVelocity[k]
            + d4 * b.embVelocity[k] + (d2 * accA[k] + d3 * accB[k]) * h;
        earth[k] = emb - kMoonMassFraction * moon[0][k];
        earthVelocity[k] = embVelocity - kMoonMassFraction * moon[1][k];
    }
    return true;
}

// Apparent geocentric Moon: light time only; aberration and the Earth's motion cancel for a
// geocentric body to first order.
Angular apparentMoonFrom(double rm[3][3], const double pv[2][3])
{
    const double tau = std::sqrt(pv[0][0] * pv[0][0] + pv[0][1] * pv[0][1] + pv[0][2] * pv[0][2])
        * kLightTimeDaysPerAu;
    double p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = pv[0][i] - pv[1][i] * tau;
    double v[3] = {pv[1][0], pv[1][1], pv[1][2]};
    return eclipticLongitude(rm, p, v);
}

Angular apparentMoon(double rm[3][3], double days)
{
    double pv[2][3];
    eraMoon98(kJ2000, days, pv);
    return apparentMoonFrom(rm, pv);
}

// Meeus ch. 25 low-accuracy apparent solar longitude (0.01°), degrees.
double lowAccuracySunDegrees(double days)
{
    const double t = days / kDaysPerCentury;
    const double l0 = 280.46646 + 36000.76983 * t + 0.0003032 * t * t;
    const double m = (357.52911 + 35999.05029 * t - 0.0001537 * t * t) * kDeg;
    const double c = (1.914602 - 0.004817 * t - 0.000014 * t * t) * std::sin(m)
        + (0.019993 - 0.000101 * t) * std::sin(2 * m) + 0.000289 * std::sin(3 * m);
    const double omega = (125.04 - 1934.136 * t) * kDeg;
    return l0 + c - 0.00569 - 0.00478 * std::sin(omega);
}

// Newton on the Moon–Sun longitude difference from `days`; one Earth-ephemeris call per pass
// (see solveNewMoon).
double refineNewMoon(double days, int passesLeft, const EarthSample *samples, int count)
{
    double rm[3][3];
    eraEcm06(kJ2000, days, rm);
    // One Earth-ephemeris call per new moon: over the few minutes that Newton moves, the
    // Sun's apparent longitude is linear to 1e-4″ (its curvature, lunar inequality included,
    // is below 0.3″/day²), while the Moon is re-evaluated at every step.
    const double sunDays = days;
    Angular sun;
    double moonNow[2][3], earth[3], earthVelocity[3];
    eraMoon98(kJ2000, sunDays, moonNow);
    if (interpolateEarth(samples, count, sunDays, moonNow, earth, earthVelocity))
        sun = apparentSunFrom(rm, earth, earthVelocity);
    else
        sun = apparentSun(rm, sunDays);
    for (int i = 0; i < kMaxNewtonSteps; ++i) {
        // The first step starts where the Moon was just evaluated for the Sun's position.
        const Angular moon = i == 0 ? apparentMoonFrom(rm, moonNow) : apparentMoon(rm, days);
        const double sunLon = sun.lon + sun.rate * (days - sunDays);
        const double step = -wrapPi(moon.lon - sunLon) / (moon.rate - sun.rate);
        days += step;
        if (std::abs(step) < kLastMoonStepDays)
            break;
    }
    if (passesLeft > 1 && std::abs(days - sunDays) > kOneFullStepIsEnoughDays)
        return refineNewMoon(days, passesLeft - 1, samples, count); // a poor start: redo from there
    return days;
}


double refineNewMoonPrecisely(double days)
{
    // ELP 2000-82B (Chapront-Touzé & Chapront 1983, via libnova) truncated at 1e-8 rad:
    // 0.03″ RMS from the full series, ~0.5 ms a call. Positions are referred to the inertial
    // mean ecliptic and equinox of J2000; turning them to the equator by the J2000 obliquity
    // gives the GCRS to ~0.02″ (frame bias neglected). Rates for Newton come from the
    // cheaper Moon series: only the position decides where the iteration stops.
    constexpr double kObliquityJ2000 = 84381.406 * ERFA_DAS2R; // IAU 2006
    constexpr double kTruncationRad = 1e-8;
    const double ce = std::cos(kObliquityJ2000), se = std::sin(kObliquityJ2000);
    double rm[3][3];
    eraEcm06(kJ2000, days, rm);
    const double sunDays = days;
    const Angular sun = apparentSun(rm, sunDays);
    for (int i = 0; i < kMaxNewtonSteps; ++i) {
        ln_rect_posn ecl;
        ln_get_lunar_geo_posn(kJ2000 + days, &ecl, kTruncationRad);
        double approx[2][3];
        eraMoon98(kJ2000, days, approx);
        double p[3] = {ecl.X / ERFA_DAU * 1000.0,
                       (ecl.Y * ce - ecl.Z * se) / ERFA_DAU * 1000.0,
                       (ecl.Y * se + ecl.Z * ce) / ERFA_DAU * 1000.0};
        const double tau = eraPm(p) * kLightTimeDaysPerAu;
        for (int j = 0; j < 3; ++j)
            p[j] -= approx[1][j] * tau;
        const Angular moon = eclipticLongitude(rm, p, approx[1]);
        const double sunLon = sun.lon + sun.rate * (days - sunDays);
        const double step = -wrapPi(moon.lon - sunLon) / (moon.rate - sun.rate);
        days += step;
        if (std::abs(step) < kNewtonToleranceDays)
            break;
    }
    return days;
}

} // namespace

double termGuessDays(int block, int termIndex)
{
    return kSolstice2000Days + (block - 2001) * kTropicalYearDays
        + termIndex * (kTropicalYearDays / 24.0);
}

double solveSunLongitude(double targetDegrees, double guessDays, EarthSample &sample)
{
    // The cheap series gets within ~15 minutes; from there one Newton step on the full theory
    // leaves an error of (Δt)²·λ̈/2λ̇ < 1e-7 day, so a second full evaluation is made only
    // when the first step was large (and more steps would move recorded seconds by rounding).
    double t = guessDays;
    for (int i = 0; i < 6; ++i) {
        const double diff = std::remainder(targetDegrees - lowAccuracySunDegrees(t), 360.0);
        t += diff / 0.9856;
        if (std::abs(diff) < 1e-6)
            break;
    }

    double rm[3][3];
    eraEcm06(kJ2000, t, rm);
    const double dpsi = nutationInLongitude(t);
    const double target = targetDegrees * kDeg;
    double pvh[2][3];
    double evaluated = t;
    for (int i = 0; i < kMaxNewtonSteps; ++i) {
        evaluated = t;
        const Angular sun = apparentSun(rm, t, pvh);
        const double step = wrapPi(target - (sun.lon + dpsi)) / sun.rate;
        t += step;
        if (std::abs(step) < kOneFullStepIsEnoughDays)
            break;
    }
    // Where the Earth table serves, a new moon reads the Sun from it more cheaply than from a
    // barycentre sample, which costs a Moon evaluation of its own.
    int segment;
    double x;
    sample = detail::tableSegment(evaluated, segment, x) ? EarthSample{kNoSample, {}, {}}
                                                         : sampleOf(evaluated, pvh);
    return t;
}

double solveSunLongitude(double targetDegrees, double guessDays)
{
    EarthSample unused;
    return solveSunLongitude(targetDegrees, guessDays, unused);
}

int lunationNear(double days)
{
    return int(std::lround((days - (2451550.09766 - kJ2000)) / kSynodicMonthDays));
}

namespace {

double meeusNewMoonDays(int lunation)
{
    // Meeus ch. 49: mean phase (49.1) and the largest periodic terms of the new-moon
    // correction (table on p. 351), enough for a start within a few minutes.
    const double k = lunation;
    const double t = k / 1236.85;
    double jde = 2451550.09766 + kSynodicMonthDays * k + 0.00015437 * t * t
        - 0.000000150 * t * t * t;
    const double e = 1.0 - 0.002516 * t - 0.0000074 * t * t;
    const double m = (2.5534 + 29.10535670 * k - 0.0000014 * t * t) * kDeg;
    const double mp = (201.5643 + 385.81693528 * k + 0.0107582 * t * t) * kDeg;
    const double f = (160.7108 + 390.67050284 * k - 0.0016118 * t * t) * kDeg;
    const double om = (124.7746 - 1.56375588 * k + 0.0020672 * t * t) * kDeg;
    jde += -0.40720 * std::sin(mp) + 0.17241 * e * std::sin(m) + 0.01608 * std::sin(2 * mp)
        + 0.01039 * std::sin(2 * f) + 0.00739 * e * std::sin(mp - m)
        - 0.00514 * e * std::sin(mp + m) + 0.00208 * e * e * std::sin(2 * m)
        - 0.00111 * std::sin(mp - 2 * f) - 0.00057 * std::sin(mp + 2 * f)
        + 0.00056 * e * std::sin(2 * mp + m) - 0.00042 * std::sin(3 * mp)
        + 0.00042 * e * std::sin(m + 2 * f) + 0.00038 * e * std::sin(m - 2 * f)
        - 0.00024 * e * std::sin(2 * mp - m) - 0.00017 * std::sin(om);
    return jde - kJ2000;
}

} // namespace

double solveNewMoon(int lunation)
{
    return refineNewMoon(meeusNewMoonDays(lunation), 3, nullptr, 0);
}

double solveNewMoon(int lunation, const EarthSample *samples, int count)
{
    return refineNewMoon(meeusNewMoonDays(lunation), 3, samples, count);
}

double solveNewMoonPrecisely(int lunation)
{
    return refineNewMoonPrecisely(solveNewMoon(lunation));
}

double equationOfTimeSeconds(double days)
{
    double pvh[2][3];
    heliocentricEarth(days, pvh);
    const double tau = eraPm(pvh[0]) * kLightTimeDaysPerAu;
    double sun[3], rbpn[3][3], apparent[3];
    for (int i = 0; i < 3; ++i)
        sun[i] = -(pvh[0][i] - pvh[1][i] * tau); // as apparentSunFrom: light time and aberration
    eraPnm00b(kJ2000, days, rbpn);
    eraRxp(rbpn, sun, apparent);
    const double rightAscension = std::atan2(apparent[1], apparent[0]);

    const double ut1 = days - deltaTSeconds(2000.0 + days / 365.25) / ERFA_DAYSEC;
    const double gast = eraGst00b(kJ2000, ut1);
    // JD 2451545.0 is noon: the UT1 day fraction counted from midnight is frac(ut1 + 0.5).
    const double meanSolar = ERFA_D2PI * (ut1 + 0.5 - std::floor(ut1 + 0.5));
    const double apparentSolar = gast - rightAscension + ERFA_DPI;
    return wrapPi(apparentSolar - meanSolar) / ERFA_D2PI * ERFA_DAYSEC;
}

std::int64_t cstSecondsOfTT(double days)
{
    const double decimalYear = 2000.0 + days / 365.25;
    // JD(CST) + 0.5 = JD(TT) − ΔT + 8 h + 0.5 d, in seconds from JDN 0 00:00 CST; the large
    // integer part stays out of the double.
    constexpr std::int64_t kJ2000DaySeconds = std::int64_t(2451545) * 86400;
    const double rest = (days + 0.5 + 8.0 / 24.0) * 86400.0 - deltaTSeconds(decimalYear);
    return kJ2000DaySeconds + std::int64_t(std::floor(rest + 0.5));
}

} // namespace calendar::astro
