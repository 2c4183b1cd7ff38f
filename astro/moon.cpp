#include "astro/moon.h"

#include <cmath>

#include "astro/angles.h"
#include "astro/constants.h"

namespace astro {
namespace {

// The Moon's row of elements: N, i, w in degrees, a in Earth radii, e, M in
// degrees.
constexpr LinearElements moon_row = {{125.1228, -0.0529538083}, {5.1454, 0}, {318.0634, 0.1643573223},
                                     {60.2666, 0}, {0.0549, 0}, {115.3654, 13.0649929509}};

// Arguments of the periodic terms, in degrees: the Moon's and the Sun's mean
// anomalies, the mean elongation and the argument of latitude.
enum Arg { M, Ms, D, F, arg_count };

// coefficient * fn(k1 * A1 + k2 * A2 + k3 * A3), arguments in degrees, a
// negative multiple subtracted; unused multiples are 0 and not added.
struct Term {
    double coefficient;
    double k[3];
    Arg a[3];
};

// Longitude (degrees, sines), in the order they are added.
constexpr Term longitude_terms[] = {
    {-1.274, {1, -2, 0}, {M, D, M}},
    {+0.658, {2, 0, 0}, {D, M, M}},
    {-0.186, {1, 0, 0}, {Ms, M, M}},
    {-0.059, {2, -2, 0}, {M, D, M}},
    {-0.057, {1, -2, 1}, {M, D, Ms}},
    {+0.053, {1, 2, 0}, {M, D, M}},
    {+0.046, {2, -1, 0}, {D, Ms, M}},
    {+0.041, {1, -1, 0}, {M, Ms, M}},
    {-0.035, {1, 0, 0}, {D, M, M}},
    {-0.031, {1, 1, 0}, {M, Ms, M}},
    {-0.015, {2, -2, 0}, {F, D, M}},
    {+0.011, {1, -4, 0}, {M, D, M}},
};

// Latitude (degrees, sines), in the order they are added.
constexpr Term latitude_terms[] = {
    {-0.173, {1, -2, 0}, {F, D, M}},
    {-0.055, {1, -1, -2}, {M, F, D}},
    {-0.046, {1, 1, -2}, {M, F, D}},
    {+0.033, {1, 2, 0}, {F, D, M}},
    {+0.017, {2, 1, 0}, {M, F, M}},
};

// Distance (Earth radii, cosines), in the order they are added.
constexpr Term distance_terms[] = {
    {-0.58, {1, -2, 0}, {M, D, M}},
    {-0.46, {2, 0, 0}, {D, M, M}},
};

// The argument of a term in degrees, multiples added left to right.
double argument(const Term& t, const double (&v)[arg_count]) {
    double x = t.k[0] * v[t.a[0]];
    for (int j = 1; j < 3; ++j) {
        if (t.k[j] != 0) x = x + t.k[j] * v[t.a[j]];
    }
    return x;
}

// value plus each term's coefficient times fn of its argument, in order.
template <size_t n>
double add_terms(double value, const Term (&terms)[n], const double (&v)[arg_count],
                 double (*fn)(double)) {
    for (const Term& t : terms) value = value + t.coefficient * fn(argument(t, v) * deg_to_rad);
    return value;
}

double sine(double x) { return std::sin(x); }
double cosine(double x) { return std::cos(x); }

}  // namespace

OrbitalElements moon_elements(double d) {
    const OrbitalElements el = elements_at(moon_row, d);
    return {reduce360(el.N), el.i, reduce360(el.w), el.a, el.e, reduce360(el.M)};
}

MoonPosition moon_position(double d, const SunPosition& sun) {
    const OrbitalElements el = moon_elements(d);
    // Mean longitude from the reduced elements, itself not reduced.
    const double Lm = el.N + el.w + el.M;

    const HeliocentricPosition orbit = heliocentric_position(el);
    MoonPosition m;
    m.lon = orbit.lon * rad_to_deg;
    m.lat = orbit.lat * rad_to_deg;
    m.r = orbit.r;

    double v[arg_count];
    v[M] = el.M;
    v[Ms] = sun.M;
    v[D] = Lm - sun.L;
    v[F] = Lm - el.N;

    m.lon = reduce360(add_terms(m.lon, longitude_terms, v, sine));
    m.lat = add_terms(m.lat, latitude_terms, v, sine);
    m.r = add_terms(m.r, distance_terms, v, cosine);

    m.r_au = m.r * earth_radius_km / au_km;
    m.km = m.r_au * au_km;

    const double lon = m.lon * deg_to_rad;
    const double lat = m.lat * deg_to_rad;
    const double xg = m.r * std::cos(lon) * std::cos(lat);
    const double yg = m.r * std::sin(lon) * std::cos(lat);
    const double zg = m.r * std::sin(lat);

    const Rectangular e = ecliptic_to_equatorial({xg, yg, zg}, sun.obliquity);
    m.ra = reduce360(std::atan2(e.y, e.x) * rad_to_deg);
    m.ra_hours = m.ra / deg_per_hour;
    m.dec = std::atan2(e.z, std::sqrt(e.x * e.x + e.y * e.y)) * rad_to_deg;
    return m;
}

}  // namespace astro
