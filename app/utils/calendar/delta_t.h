#pragma once

// ΔT = TT − UT, in seconds, for a decimal year (astronomical numbering: 1 BC is year 0).
//
// Model: F. Espenak and J. Meeus, "Five Millennium Canon of Solar Eclipses: −1999 to
// +3000", NASA/TP-2006-214141 (2006), section 2.6, "Polynomial Expressions for Delta T".
// Fitted to observations up to 2005; from 2005 on the polynomials are a prediction, and the
// real ΔT has run a few seconds below them since about 2015 (≈69 s in 2025 against the
// model's ≈74.5 s). Beyond ~2025 every model extrapolates; two centuries out the
// uncertainty reaches minutes. Defined for any year: outside −500..+2150 it falls back to
// the long-term parabola −20 + 32·((y − 1820)/100)² of the same paper.
namespace calendar::astro {

inline constexpr double kDeltaTLastObservedYear = 2005.0; // the model predicts after this
inline constexpr double kDeltaTWellKnownUntil = 2025.0;   // figures quoted for tests

double deltaTSeconds(double decimalYear);

// True when decimalYear lies where the model predicts rather than fits observations.
inline bool deltaTExtrapolated(double decimalYear) { return decimalYear > kDeltaTLastObservedYear; }

} // namespace calendar::astro
