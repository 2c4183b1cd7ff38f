#include "astro/sun.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/constants.h"

namespace astro {

double obliquity(double d) {
    return obliquity_deg - obliquity_rate * d;
}

SunPosition sun_in_ecliptic(double d) {
    SunPosition s;
    s.d = d;
    s.w = sun_perihelion_rate * d + sun_perihelion_deg;
    s.e = sun_eccentricity - sun_eccentricity_rate * d;
    s.M = sun_mean_anomaly_rate * d + sun_mean_anomaly_deg;
    // The mean longitude is formed before the mean anomaly is reduced.
    s.L = s.w + s.M;
    s.M = reduce360(s.M);
    s.L = reduce360(s.L);
    s.obliquity = obliquity(d);

    // One step of Kepler's equation is the Sun's whole solution.
    const double M = s.M * deg_to_rad;
    s.E = s.M + rad_to_deg * s.e * std::sin(M) * (1 + s.e * std::cos(M));
    const double E = s.E * deg_to_rad;
    const double xv = std::cos(E) - s.e;
    const double yv = std::sqrt(1 - s.e * s.e) * std::sin(E);

    s.r = std::sqrt(xv * xv + yv * yv);
    s.v = std::atan2(yv, xv) * rad_to_deg;
    s.lon = reduce360(s.v + s.w);

    const double lon = s.lon * deg_to_rad;
    s.xs = s.r * std::cos(lon);
    s.ys = s.r * std::sin(lon);
    s.zs = 0;
    return s;
}

SunPosition sun_position(double d) {
    SunPosition s = sun_in_ecliptic(d);
    const Rectangular e = ecliptic_to_equatorial({s.xs, s.ys, s.zs}, s.obliquity);
    s.ra = reduce360(std::atan2(e.y, e.x) * rad_to_deg);
    s.dec = std::atan2(e.z, std::sqrt(e.x * e.x + e.y * e.y)) * rad_to_deg;
    return s;
}

}  // namespace astro
