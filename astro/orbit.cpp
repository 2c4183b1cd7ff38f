#include "astro/orbit.h"

#include <cmath>

#include "astro/constants.h"

namespace astro {

OrbitalElements elements_at(const LinearElements& row, double d) {
    const auto at = [d](Linear x) { return x.constant + x.rate * d; };
    return {at(row.N), at(row.i), at(row.w), at(row.a), at(row.e), at(row.M)};
}

double solve_kepler(double M, double e, int* steps) {
    const double Mr = M * deg_to_rad;
    double E0 = M + rad_to_deg * e * std::sin(Mr) * (1 + e * std::cos(Mr));
    double E1 = E0;
    int taken = 0;
    while (taken < kepler_max_steps) {
        const double E0r = E0 * deg_to_rad;
        E1 = E0 - (E0 - rad_to_deg * e * std::sin(E0r) - M) / (1 - e * std::cos(E0r));
        ++taken;
        if (std::fabs(E1 - E0) < kepler_tolerance_deg) break;
        E0 = E1;
    }
    if (steps) *steps = taken;
    return E1;
}

HeliocentricPosition heliocentric_position(const OrbitalElements& el) {
    const double E = solve_kepler(el.M, el.e) * deg_to_rad;
    const double xv = el.a * (std::cos(E) - el.e);
    const double yv = std::sqrt(1 - el.e * el.e) * el.a * std::sin(E);

    HeliocentricPosition p;
    p.r = std::sqrt(xv * xv + yv * yv);
    const double v = std::atan2(yv, xv);

    const double N = el.N * deg_to_rad;
    const double w = el.w * deg_to_rad;
    const double i = el.i * deg_to_rad;
    const double u = v + w;
    const double xh = p.r * (std::cos(N) * std::cos(u) - std::sin(N) * std::sin(u) * std::cos(i));
    const double yh = p.r * (std::sin(N) * std::cos(u) + std::cos(N) * std::sin(u) * std::cos(i));
    const double zh = p.r * std::sin(u) * std::sin(i);

    p.lon = std::atan2(yh, xh);
    p.lat = std::atan2(zh, std::sqrt(xh * xh + yh * yh));
    return p;
}

}  // namespace astro
