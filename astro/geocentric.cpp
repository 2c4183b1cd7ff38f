#include "astro/geocentric.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/constants.h"

namespace astro {

GeocentricPosition geocentric_position(const HeliocentricPosition& p,
                                       const SunPosition& sun) {
    const double xh = std::cos(p.lat) * (std::cos(p.lon) * p.r);
    const double yh = std::cos(p.lat) * (std::sin(p.lon) * p.r);
    const double zh = std::sin(p.lat) * p.r;

    GeocentricPosition g;
    g.xg = sun.xs + xh;
    g.yg = sun.ys + yh;
    g.zg = sun.zs + zh;
    g.los = std::atan2(g.yg, g.xg);
    g.las = std::atan2(g.zg, std::sqrt(g.xg * g.xg + g.yg * g.yg));

    const Rectangular e = ecliptic_to_equatorial({g.xg, g.yg, g.zg}, sun.obliquity);
    g.xe = e.x;
    g.ye = e.y;
    g.ze = e.z;

    g.ra = reduce_to_period(std::atan2(g.ye, g.xe) * rad_to_deg / deg_per_hour, full_turn_hours);
    g.dec = std::atan2(g.ze, std::sqrt(g.xe * g.xe + g.ye * g.ye)) * rad_to_deg;
    g.R = std::sqrt(g.xe * g.xe + g.ye * g.ye + g.ze * g.ze);
    return g;
}

}  // namespace astro
