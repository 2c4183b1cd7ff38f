#include "reference_ephemeris.h"

#include <algorithm>
#include <cmath>

#include "dialog_shell/result_text.h"

namespace reference {
namespace {

const double rad = 0.017453292519943295;  // degrees to radians
const double deg = 57.29577951308232;     // radians to degrees

double rev(double x) { return x - std::floor(x / 360) * 360; }
double sind(double x) { return std::sin(x * rad); }
double cosd(double x) { return std::cos(x * rad); }

struct Sun {
    double M, L, obl, r, xs, ys, zs, ra, dec;
};

Sun sun_at(double d) {
    Sun s;
    double w = 4.70935E-5 * d + 282.9404;
    double e = 0.016709 - 1.151E-9 * d;
    double M = 0.9856002585 * d + 356.047;
    s.L = rev(w + M);
    s.M = rev(M);
    s.obl = 23.4393 - 3.563E-7 * d;
    double E = s.M + deg * e * sind(s.M) * (1 + e * cosd(s.M));
    double xv = cosd(E) - e;
    double yv = std::sqrt(1 - e * e) * sind(E);
    s.r = std::sqrt(xv * xv + yv * yv);
    double v = std::atan2(yv, xv) * deg;
    double lon = rev(v + w);
    s.xs = s.r * cosd(lon);
    s.ys = s.r * sind(lon);
    s.zs = 0;
    double ye = s.ys * cosd(s.obl) - s.zs * sind(s.obl);
    double ze = s.ys * sind(s.obl) + s.zs * cosd(s.obl);
    s.ra = rev(std::atan2(ye, s.xs) * deg);
    s.dec = std::atan2(ze, std::sqrt(s.xs * s.xs + ye * ye)) * deg;
    return s;
}

// Newton's iteration of Kepler's equation in degrees; a bound on the steps
// for non-finite input.
double kepler(double M, double e) {
    double E0 = M + deg * e * sind(M) * (1 + e * cosd(M));
    for (int k = 0; k < 1000; ++k) {
        double E1 = E0 - (E0 - deg * e * sind(E0) - M) / (1 - e * cosd(E0));
        if (std::fabs(E1 - E0) < 1E-8) return E1;
        E0 = E1;
    }
    return E0;
}

// r in the unit of a; lon, lat in radians.
void orbit_position(double N, double i, double w, double a, double e, double M, double& r,
                    double& lon, double& lat) {
    double E = kepler(M, e);
    double xv = a * (cosd(E) - e);
    double yv = std::sqrt(1 - e * e) * a * sind(E);
    r = std::sqrt(xv * xv + yv * yv);
    double u = std::atan2(yv, xv) + w * rad;
    double Nr = N * rad, ir = i * rad;
    double xh = r * (std::cos(Nr) * std::cos(u) - std::sin(Nr) * std::sin(u) * std::cos(ir));
    double yh = r * (std::sin(Nr) * std::cos(u) + std::cos(Nr) * std::sin(u) * std::cos(ir));
    double zh = r * std::sin(u) * std::sin(ir);
    lon = std::atan2(yh, xh);
    lat = std::atan2(zh, std::sqrt(xh * xh + yh * yh));
}

// Element rows: N, i, w, a, e, M, each constant then rate.
const double elements[7][12] = {
    {48.3313, 3.24587E-5, 7.0047, 5.0E-8, 29.1241, 1.01444E-5, 0.387098, 0, 0.205635, 5.59E-10,
     168.6562, 4.0923344368},
    {76.6799, 2.4659E-5, 3.3946, 2.75E-8, 54.891, 1.38374E-5, 0.72333, 0, 0.006773, -1.302E-9,
     48.0052, 1.6021302244},
    {49.5574, 2.11081E-5, 1.8497, -1.78E-8, 286.5016, 2.92961E-5, 1.523688, 0, 0.093405,
     2.516E-9, 18.6021, 0.5240207766},
    {100.4542, 2.76854E-5, 1.303, -1.557E-7, 273.8777, 1.64505E-5, 5.20256, 0, 0.048498,
     4.469E-9, 19.895, 0.0830853001},
    {113.6634, 2.3898E-5, 2.4886, -1.081E-7, 339.3939, 2.97661E-5, 9.55475, 0, 0.055546,
     -9.499E-9, 316.967, 0.0334442282},
    {74.0005, 1.3978E-5, 0.7733, 1.9E-8, 96.6612, 3.0565E-5, 19.18171, -1.55E-8, 0.047318,
     7.45E-9, 142.5905, 0.011725806},
    {131.7806, 3.0173E-5, 1.77, -2.55E-7, 272.8461, -6.027E-6, 30.05826, 3.313E-8, 0.008606,
     2.15E-9, 260.2471, 0.005995147},
};
const double size_at_1au[7] = {6.74, 16.92, 9.36, 196.94, 165.6, 65.8, 62.2};

double element(int planet, int k, double d) {
    return elements[planet - 1][2 * k] + elements[planet - 1][2 * k + 1] * d;
}

double acos_held(double x) { return std::isnan(x) ? x : std::acos(std::max(-1.0, std::min(1.0, x))); }

std::string text(double value, int decimals) {
    char out[shell::result_buffer_size];
    shell::format_result(value, decimals, out);
    return out;
}

// Whole units, minutes, seconds with the carries and the sign on the units.
void add_sexagesimal(std::vector<std::string>& texts, double value, bool is_signed) {
    double A = std::fabs(value);
    double h = std::floor(A);
    double m = std::floor((A - h) * 60.0);
    double s = std::floor((A - h) * 3600.0 - m * 60.0 + 0.5);
    if (s == 60) { s = 0; m = m + 1; }
    if (m == 60) { m = 0; h = h + 1; }
    if (is_signed && value < 0) h = -h;
    texts.push_back(text(h, 0));
    texts.push_back(text(m, 0));
    texts.push_back(text(s, 0));
}

struct Planet {
    double ra, dec, R, r, los, las, d;
};

Planet planet_at(int p, const Moment& m, const Sun& sun) {
    double d = day_number(m);
    double r, lon, lat;
    orbit_position(element(p, 0, d), element(p, 1, d), element(p, 2, d), element(p, 3, d),
                   element(p, 4, d), rev(element(p, 5, d)), r, lon, lat);

    double Mj = rev(0.0830853001 * d + 19.895) * rad;
    double Ms = rev(0.0334442282 * d + 316.967) * rad;
    double Mu = rev(0.011725806 * d + 142.5905) * rad;
    if (p == 4) {
        lon = lon - std::sin(2 * Mj - 5 * Ms - 1.1798425743481666) * 0.332 * rad;
        lon = lon - std::sin(2 * Mj - 2 * Ms + 0.3665191429188092) * 0.056 * rad;
        lon = lon + std::sin(3 * Mj - 5 * Ms + 0.3665191429188092) * 0.042 * rad;
        lon = lon - std::sin(1 * Mj - 2 * Ms) * 0.036 * rad;
        lon = lon + std::cos(1 * Mj - 1 * Ms) * 0.022 * rad;
        lon = lon + std::sin(2 * Mj - 3 * Ms + 0.9075712110370514) * 0.023 * rad;
        lon = lon - std::sin(1 * Mj - 5 * Ms - 1.2042771838760873) * 0.016 * rad;
    } else if (p == 5) {
        lon = lon + std::sin(2 * Mj - 5 * Ms - 1.1798425743481666) * 0.812 * rad;
        lon = lon - std::cos(2 * Mj - 4 * Ms - 0.03490658503988659) * 0.229 * rad;
        lon = lon + std::sin(1 * Mj - 2 * Ms - 0.05235987755982989) * 0.119 * rad;
        lon = lon + std::sin(2 * Mj - 6 * Ms - 1.2042771838760873) * 0.046 * rad;
        lon = lon + std::sin(1 * Mj - 3 * Ms + 0.5585053606381855) * 0.014 * rad;
        lat = lat - std::cos(2 * Mj - 4 * Ms - 0.03490658503988659) * 0.020 * rad;
        lat = lat + std::sin(2 * Mj - 6 * Ms - 0.8552113334772214) * 0.018 * rad;
    } else if (p == 6) {
        lon = lon + std::sin(1 * Ms - 2 * Mu + 0.10471975511965978) * 0.040 * rad;
        lon = lon + std::sin(1 * Ms - 3 * Mu + 0.5759586531581288) * 0.035 * rad;
        lon = lon - std::sin(1 * Mj - 1 * Mu + 0.3490658503988659) * 0.015 * rad;
    }

    double xg = sun.xs + std::cos(lat) * (std::cos(lon) * r);
    double yg = sun.ys + std::cos(lat) * (std::sin(lon) * r);
    double zg = sun.zs + std::sin(lat) * r;
    Planet out;
    out.los = std::atan2(yg, xg);
    out.las = std::atan2(zg, std::sqrt(xg * xg + yg * yg));
    double ye = yg * cosd(sun.obl) - zg * sind(sun.obl);
    double ze = yg * sind(sun.obl) + zg * cosd(sun.obl);
    out.ra = std::atan2(ye, xg) * deg / 15.0;
    out.ra = out.ra - std::floor(out.ra / 24.0) * 24.0;
    out.dec = std::atan2(ze, std::sqrt(xg * xg + ye * ye)) * deg;
    out.R = std::sqrt(xg * xg + ye * ye + ze * ze);
    out.r = r;
    out.d = d;
    return out;
}

struct Moon {
    double ra, dec, r_au, km;
};

Moon moon_at(double d, const Sun& sun) {
    double N = rev(125.1228 - 0.0529538083 * d);
    double w = rev(318.0634 + 0.1643573223 * d);
    double M = rev(115.3654 + 13.0649929509 * d);
    double r, lon, lat;
    orbit_position(N, 5.1454, w, 60.2666, 0.0549, M, r, lon, lat);
    lon = lon * deg;
    lat = lat * deg;
    double Lm = N + w + M;
    double Ms = sun.M, D = Lm - sun.L, F = Lm - N;
    lon = lon - 1.274 * sind(M - 2 * D);
    lon = lon + 0.658 * sind(2 * D);
    lon = lon - 0.186 * sind(Ms);
    lon = lon - 0.059 * sind(2 * M - 2 * D);
    lon = lon - 0.057 * sind(M - 2 * D + Ms);
    lon = lon + 0.053 * sind(M + 2 * D);
    lon = lon + 0.046 * sind(2 * D - Ms);
    lon = lon + 0.041 * sind(M - Ms);
    lon = lon - 0.035 * sind(D);
    lon = lon - 0.031 * sind(M + Ms);
    lon = lon - 0.015 * sind(2 * F - 2 * D);
    lon = rev(lon + 0.011 * sind(M - 4 * D));
    lat = lat - 0.173 * sind(F - 2 * D);
    lat = lat - 0.055 * sind(M - F - 2 * D);
    lat = lat - 0.046 * sind(M + F - 2 * D);
    lat = lat + 0.033 * sind(F + 2 * D);
    lat = lat + 0.017 * sind(2 * M + F);
    r = r - 0.58 * cosd(M - 2 * D);
    r = r - 0.46 * cosd(2 * D);

    Moon out;
    out.r_au = r * 6378.0 / 149598000.0;
    out.km = out.r_au * 149598000.0;
    double xg = r * cosd(lon) * cosd(lat);
    double yg = r * sind(lon) * cosd(lat);
    double zg = r * sind(lat);
    double ye = yg * cosd(sun.obl) - zg * sind(sun.obl);
    double ze = yg * sind(sun.obl) + zg * cosd(sun.obl);
    out.ra = rev(std::atan2(ye, xg) * deg);
    out.dec = std::atan2(ze, std::sqrt(xg * xg + ye * ye)) * deg;
    return out;
}

}  // namespace

double day_number(const Moment& m) {
    int q1 = (m.month + 9) / 12;
    int n = 367 * m.year - 7 * (m.year + q1) / 4 + m.day + 275 * m.month / 9 - 730530;
    return n + (m.hour / 24.0 + m.minute / 1440.0 + m.second / 86400.0);
}

std::vector<std::string> planet_texts(int p, const Moment& m) {
    Sun sun = sun_at(day_number(m));
    Planet g = planet_at(p, m, sun);
    double rs = sun.r, r = g.r, R = g.R;
    double elongation = acos_held((rs * rs + R * R - r * r) / (2.0 * rs * R)) * deg;
    double phase = acos_held((r * r + R * R - rs * rs) / (2.0 * r * R));
    double FV = deg * phase;
    double magnitude = std::log10(r * R) * 5.0;
    switch (p) {
        case 1: magnitude = magnitude - 0.36 + 0.027 * FV + 2.2E-13 * (FV * FV * FV * FV * FV * FV); break;
        case 2: magnitude = magnitude - 4.34 + 0.013 * FV + 4.2E-7 * (FV * FV * FV); break;
        case 3: magnitude = magnitude - 1.51 + 0.016 * FV; break;
        case 4: magnitude = magnitude - 9.25 + 0.014 * FV; break;
        case 5: {
            double Nr = (3.82E-5 * g.d + 169.51) * rad;
            double ir = 0.4897393881096089;
            double B = std::asin(std::sin(g.las) * std::cos(ir) -
                                 std::cos(g.las) * std::sin(ir) * std::sin(g.los - Nr));
            double ring = std::sin(B) * (1.2 * std::sin(B)) + (-2.6) * std::sin(std::fabs(B));
            magnitude = magnitude - 9.0 + 0.044 * FV + ring;
            break;
        }
        case 6: magnitude = magnitude - 7.15 + 0.001 * FV; break;
        default: magnitude = magnitude - 6.9 + 0.001 * FV; break;
    }
    std::vector<std::string> texts;
    add_sexagesimal(texts, g.ra, false);
    add_sexagesimal(texts, g.dec, true);
    texts.push_back(text(elongation, 1));
    texts.push_back(text(size_at_1au[p - 1] / R, 1));
    texts.push_back(text((std::cos(phase) + 1) / 2.0 * 100.0, 0));
    texts.push_back(text(magnitude, 1));
    return texts;
}

std::vector<std::string> moon_texts(const Moment& m) {
    Sun sun = sun_at(day_number(m));
    Moon moon = moon_at(day_number(m), sun);
    double c = sind(sun.dec) * sind(moon.dec) + cosd(sun.dec) * cosd(moon.dec) * cosd(sun.ra - moon.ra);
    double psi = acos_held(c) * deg;
    psi = psi - std::floor(psi / 180) * 180;
    double q = sun.r * sind(psi) / (moon.r_au - sun.r * cosd(psi));
    double phi = std::atan(q) * deg;
    phi = phi - std::floor(phi / 180) * 180;
    std::vector<std::string> texts;
    add_sexagesimal(texts, moon.ra / 15.0, false);
    add_sexagesimal(texts, moon.dec, true);
    texts.push_back(text((1 + cosd(phi)) / 2.0 * 100.0, 0));
    texts.push_back(text(moon.km, 0));
    return texts;
}

double moon_declination(const Moment& m) {
    double d = day_number(m);
    return moon_at(d, sun_at(d)).dec;
}

double planet_declination(int planet, const Moment& m) {
    return planet_at(planet, m, sun_at(day_number(m))).dec;
}

}  // namespace reference
