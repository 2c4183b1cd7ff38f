// Agreement of the astronomy core with an independent ephemeris (PyEphem)
// over 300 dates from 1950 to 2050. A mistyped constant or table entry shows
// as degrees or percents; the method's own errors stay at arcminutes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "astro/astro.h"

namespace {

using namespace astro;

constexpr double au_in_km = 149597870.7;  // PyEphem's astronomical unit

struct Reference {
    int year, month, day, hour, minute, second;
    std::string body;
    double ra, dec, distance_au, elongation, illuminated, diameter, magnitude;
};

std::vector<Reference> read_reference() {
    std::vector<Reference> rows;
    std::ifstream in(ASTRO_REFERENCE_FILE);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream s(line);
        Reference r;
        s >> r.year >> r.month >> r.day >> r.hour >> r.minute >> r.second >> r.body >> r.ra >>
            r.dec >> r.distance_au >> r.elongation >> r.illuminated >> r.diameter >> r.magnitude;
        if (s) rows.push_back(r);
    }
    return rows;
}

// Angle between two directions given as right ascension and declination, in
// degrees; the result in arcminutes.
double separation_arcmin(double ra1, double dec1, double ra2, double dec2) {
    const double k = deg_to_rad;
    const double c = std::sin(dec1 * k) * std::sin(dec2 * k) +
                     std::cos(dec1 * k) * std::cos(dec2 * k) * std::cos((ra1 - ra2) * k);
    return std::acos(std::clamp(c, -1.0, 1.0)) * rad_to_deg * 60.0;
}

// What the core gives for one reference row, in the reference's units.
struct Computed {
    double ra, dec, distance;  // degrees, degrees, AU (km for the Moon)
    double elongation, illuminated, diameter, magnitude;
};

constexpr const char* planet_names[] = {"mercury", "venus", "mars", "jupiter",
                                        "saturn", "uranus", "neptune"};

Computed compute(const Reference& ref) {
    const double d = day_number(ref.year, ref.month, ref.day, ref.hour, ref.minute, ref.second);
    const SunPosition sun = sun_position(d);
    const double nan = std::nan("");
    if (ref.body == "sun") return {sun.ra, sun.dec, sun.r, nan, nan, nan, nan};
    if (ref.body == "moon") {
        const MoonPosition m = moon_position(d, sun);
        return {m.ra, m.dec, m.km, nan, nan, nan, nan};
    }
    int number = 0;
    while (planet_names[number] != ref.body) ++number;
    const PlanetId planet = static_cast<PlanetId>(number + 1);
    const HeliocentricPosition h =
        perturb(planet, d, heliocentric_position(planet_elements(planet, d)));
    const GeocentricPosition g = geocentric_position(h, sun);
    const PlanetAppearance a = planet_appearance(planet, d, sun.r, h.r, g.R, g.los, g.las);
    return {g.ra * deg_per_hour, g.dec, g.R, a.elongation, a.illuminated, a.diameter, a.magnitude};
}

// Differences for one body over all dates.
struct Errors {
    std::vector<double> position;     // arcminutes
    std::vector<double> distance;     // relative (km for the Moon)
    std::vector<double> elongation;   // degrees
    std::vector<double> illuminated;  // percent
    std::vector<double> diameter;     // relative
    std::vector<double> magnitude;    // magnitudes
};

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
double worst(const std::vector<double>& v) {
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

// Bounds per body, a little above the differences measured when the
// reference was made: the method's own error, PyEphem's newer diameters of
// Uranus and Neptune, and its different magnitude laws.
struct Bound {
    const char* body;
    double position_median, position_worst;  // arcminutes
    double distance_median, distance_worst;  // relative; km for the Moon
    double elongation_worst;                 // degrees
    double illuminated_worst;                // percent
    double diameter_worst;                   // relative
    double magnitude_median, magnitude_worst;
};

constexpr Bound bounds[] = {
    {"sun", 0.15, 0.6, 5e-5, 1.5e-4, 0, 0, 0, 0, 0},
    {"mercury", 0.4, 1.3, 5e-5, 3e-4, 0.03, 0.05, 0.001, 0.2, 1.2},
    {"venus", 0.3, 1.3, 7e-5, 5e-4, 0.03, 0.05, 0.001, 0.15, 0.45},
    {"mars", 0.45, 2.7, 1e-4, 1e-3, 0.06, 0.03, 0.002, 0.05, 0.3},
    {"jupiter", 0.45, 2.0, 5e-4, 2.5e-3, 0.05, 0.01, 0.005, 0.1, 0.15},
    {"saturn", 0.8, 3.5, 2.5e-3, 7e-3, 0.08, 0.01, 0.008, 0.18, 0.25},
    {"uranus", 0.6, 2.2, 7e-4, 1.6e-3, 0.05, 0.01, 0.07, 0.05, 0.06},
    {"neptune", 0.5, 1.6, 7e-4, 1.2e-3, 0.04, 0.01, 0.095, 0.05, 0.06},
    {"moon", 1.9, 6.0, 300, 1600, 0, 0, 0, 0, 0},
};

TEST(AstroAccuracy, AgreesWithPyEphem1950To2050) {
    const std::vector<Reference> rows = read_reference();
    ASSERT_EQ(rows.size(), 300u * 9u) << "reference file " << ASTRO_REFERENCE_FILE;

    std::map<std::string, Errors> errors;
    for (const Reference& ref : rows) {
        const Computed c = compute(ref);
        Errors& e = errors[ref.body];
        e.position.push_back(separation_arcmin(c.ra, c.dec, ref.ra, ref.dec));
        if (ref.body == "moon") {
            e.distance.push_back(std::fabs(c.distance - ref.distance_au * au_in_km));
            continue;
        }
        e.distance.push_back(std::fabs(c.distance / ref.distance_au - 1));
        if (ref.body == "sun") continue;
        e.elongation.push_back(std::fabs(c.elongation - ref.elongation));
        e.illuminated.push_back(std::fabs(c.illuminated - ref.illuminated));
        e.diameter.push_back(std::fabs(c.diameter / ref.diameter - 1));
        // Mercury's phase law runs away near 180 degrees, where PyEphem's
        // differs by design; compare it where the disc is at least 5% lit.
        if (ref.body != "mercury" || ref.illuminated >= 5)
            e.magnitude.push_back(std::fabs(c.magnitude - ref.magnitude));
    }

    std::printf("%-8s %16s %23s %6s %6s %6s %11s\n", "", "position (')",
                "distance (%, Moon km)", "elong", "illum", "diam", "magnitude");
    std::printf("%-8s %8s %7s %11s %11s %6s %6s %6s %5s %5s\n", "body", "median", "worst",
                "median", "worst", "worst", "worst", "worst", "med", "worst");
    for (const Bound& b : bounds) {
        const Errors& e = errors[b.body];
        const bool moon = std::string(b.body) == "moon";
        const double scale = moon ? 1 : 100;  // km, or percent
        std::printf("%-8s %8.2f %7.2f %11.4f %11.4f %6.3f %6.3f %6.3f %5.2f %5.2f\n", b.body,
                    median(e.position), worst(e.position), median(e.distance) * scale,
                    worst(e.distance) * scale, worst(e.elongation),
                    worst(e.illuminated), worst(e.diameter), median(e.magnitude),
                    worst(e.magnitude));
        EXPECT_LE(median(e.position), b.position_median) << b.body;
        EXPECT_LE(worst(e.position), b.position_worst) << b.body;
        EXPECT_LE(median(e.distance), b.distance_median) << b.body;
        EXPECT_LE(worst(e.distance), b.distance_worst) << b.body;
        EXPECT_LE(worst(e.elongation), b.elongation_worst) << b.body;
        EXPECT_LE(worst(e.illuminated), b.illuminated_worst) << b.body;
        EXPECT_LE(worst(e.diameter), b.diameter_worst) << b.body;
        EXPECT_LE(median(e.magnitude), b.magnitude_median) << b.body;
        EXPECT_LE(worst(e.magnitude), b.magnitude_worst) << b.body;
    }
}

}  // namespace
