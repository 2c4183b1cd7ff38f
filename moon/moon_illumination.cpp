#include "moon/moon_illumination.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/constants.h"

namespace moon {
namespace {

// A half turn folded into [0, 180).
double reduce180(double x) {
    return astro::reduce_to_period(x, 180.0);
}

double sin_deg(double x) { return std::sin(x * astro::deg_to_rad); }
double cos_deg(double x) { return std::cos(x * astro::deg_to_rad); }

}  // namespace

double moon_illumination(const astro::SunPosition& sun, const astro::MoonPosition& moon) {
    const double c = sin_deg(sun.dec) * sin_deg(moon.dec) +
                     cos_deg(sun.dec) * cos_deg(moon.dec) * cos_deg(sun.ra - moon.ra);
    // Rounding can push the cosine of an elongation of 0 or 180 degrees just
    // past +-1.
    const double elongation = reduce180(astro::clamped_acos(c) * astro::rad_to_deg);

    const double q = sun.r * sin_deg(elongation) / (moon.r_au - sun.r * cos_deg(elongation));
    const double phase = reduce180(std::atan(q) * astro::rad_to_deg);
    return (1 + cos_deg(phase)) / 2.0 * 100.0;
}

}  // namespace moon
