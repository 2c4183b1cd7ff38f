#include "astro/angles.h"

#include <algorithm>
#include <cmath>

#include "astro/constants.h"

namespace astro {

double reduce_to_period(double x, double period) {
    return x - std::floor(x / period) * period;
}

double reduce360(double x) {
    return reduce_to_period(x, full_turn_deg);
}

double clamped_acos(double x) {
    if (std::isnan(x)) return x;
    return std::acos(std::clamp(x, -1.0, 1.0));
}

Rectangular ecliptic_to_equatorial(const Rectangular& ecliptic, double obliquity) {
    const double ecl = obliquity * deg_to_rad;
    return {ecliptic.x, ecliptic.y * std::cos(ecl) - ecliptic.z * std::sin(ecl),
            ecliptic.y * std::sin(ecl) + ecliptic.z * std::cos(ecl)};
}

}  // namespace astro
