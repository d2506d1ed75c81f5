#pragma once

#include <cstdint>

// Solar terms and new moons, solved numerically. Time arguments and results are TT
// expressed as days from J2000.0 (JD 2451545.0 TT); one double keeps ~10 µs resolution
// over the whole supported range (years 0..2203).
namespace calendar::astro {

// The TT moment at which the Sun's apparent geocentric ecliptic longitude (true equinox
// and ecliptic of date) equals targetDegrees, searched near guessDays (must lie within a
// few weeks of the answer).
//
// Theory: Earth from ERFA eraEpv00 (VSOP2000-fitted, ~5 km 1900–2100, sub-arcsecond for
// centuries around), light time, IAU 2006 precession to the ecliptic of date (eraEcm06) and
// IAU 2000B nutation in longitude (eraNut00b, 1 mas). About 0.01″ in longitude, which is
// 0.3 s in time. Precession-nutation are evaluated once per solve: over the hours that
// Newton moves they change by far less than 0.01″. In 1899–2101 the Earth and the nutation
// come from Chebyshev tables of those ERFA functions (ephemeris_table.h), the same moments
// to a few microseconds.
double solveSunLongitude(double targetDegrees, double guessDays);

// The heliocentric Earth–Moon barycentre (GCRS axes, AU and AU/day) at a TT moment. Unlike
// the Earth it carries no monthly wobble, so between samples about 15 days apart a quintic
// Hermite curve (positions, velocities, and the Sun's pull as accelerations) follows it to
// ~0.01″: new moons take the Sun from the term computations instead of paying for the
// Earth ephemeris again.
struct EarthSample {
    double days;
    double emb[3];
    double embVelocity[3];
};

// solveSunLongitude that also returns the barycentre sample of its last full evaluation;
// where the Earth table serves, no sample is taken (`days` is NaN) since the table is cheaper.
double solveSunLongitude(double targetDegrees, double guessDays, EarthSample &sample);

// The TT moment of the new moon with Meeus' lunation number k (k = 0 is the new moon of
// 2000-01-06; Astronomical Algorithms, 2nd ed., ch. 49), where the apparent geocentric
// ecliptic longitudes of the Moon and the Sun are equal.
//
// Theory: start from Meeus ch. 49 (a few minutes), then Newton on the longitude difference
// with the Moon of ERFA eraMoon98 (Meeus ch. 47 series; RMS 2.9″ against ELP/MPP02 in
// 1950–2100, worst 18″: about 6 s RMS and 40 s worst in time) and the Sun as above.
// Nutation cancels in the difference.
double solveNewMoon(int lunation);
// The same with the Sun interpolated between `samples` (sorted by time) when two of them
// bracket the new moon; otherwise as above. Agrees with it to ~0.02 s.
double solveNewMoon(int lunation, const EarthSample *samples, int count);

// The same new moon refined with the full-precision lunar theory ELP 2000-82B (libnova),
// about 1″ (2 s) over 1900–2100 and a few milliseconds a call: for new moons that fall
// within minutes of a midnight, where the date decides where a month starts.
double solveNewMoonPrecisely(int lunation);

// Mean lunation number whose new moon lies closest to the TT moment `days`.
int lunationNear(double days);

// Seconds since JDN 0 00:00 China Standard Time of a TT moment, rounded to the nearest
// second (halves up). UT = TT − ΔT (see delta_t.h), CST = UT + 8 h.
std::int64_t cstSecondsOfTT(double days);

// The equation of time (apparent minus mean solar time) at the TT moment `days`, in seconds
// of time: the Greenwich hour angle of the true Sun plus 12 h, less UT1 (taken as TT − ΔT of
// delta_t.h). The Sun is the one the solar terms use (ERFA Earth, light time, aberration),
// referred to the true equator and equinox of date by the IAU 2000B bias-precession-nutation
// matrix, against Greenwich apparent sidereal time of the same model. An error in ΔT moves
// the result by ΔT/365 (a minute of ΔT, 0.2 s), so the result is good to well under a
// second wherever the Earth ephemeris is; the largest real uncertainty is in ΔT itself.
double equationOfTimeSeconds(double days);

// Days from J2000.0 TT of the mean solstice-aligned guess for solar term k (0 = 冬至) of
// term block `block` (冬至 in December of block − 1 … 大雪 in December of block).
double termGuessDays(int block, int termIndex);

} // namespace calendar::astro
