// The Moon's illuminated fraction where rounding meets the arc cosine, and
// against an independent ephemeris over a century.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "astro/astro.h"
#include "moon/moon_illumination.h"
#include "support/headless_run.h"
#include "support/source_files.h"

namespace {

TEST(MoonIllumination, ExactlyOppositeTheSunIsFullEvenWhenTheCosineRoundsPastMinusOne) {
    // Opposite declinations and right ascensions 180 degrees apart make the
    // cosine -(sin^2 + cos^2), which rounds below -1 for some declinations.
    astro::SunPosition sun;
    astro::MoonPosition moon;
    sun.r = 0.99;
    moon.r_au = 0.0026;
    sun.ra = 200;
    moon.ra = 20;
    bool rounded_past = false;
    for (double dec = 0.5; dec < 90 && !rounded_past; dec += 0.5) {
        const double s = std::sin(dec * 0.017453292519943295), c = std::cos(dec * 0.017453292519943295);
        if (s * -s + c * c * std::cos(180 * 0.017453292519943295) >= -1) continue;
        rounded_past = true;
        sun.dec = dec;
        moon.dec = -dec;
        EXPECT_EQ(moon::moon_illumination(sun, moon), 100) << dec;
    }
    EXPECT_TRUE(rounded_past) << "no declination made the cosine round past -1";
}

TEST(MoonIllumination, NewAndFirstQuarter) {
    astro::SunPosition sun;
    astro::MoonPosition moon;
    sun.r = 1;
    moon.r_au = 0.00257;
    sun.ra = 100;
    moon.ra = 100.5;  // half a degree from the Sun: almost nothing lit
    EXPECT_LT(moon::moon_illumination(sun, moon), 0.01);
    moon.ra = 190;  // a quarter turn: the phase angle is a little under 90
    EXPECT_NEAR(moon::moon_illumination(sun, moon), 50.0, 0.2);
}

// PyEphem's illuminated percentage of the Moon at the 300 dates from 1950 to
// 2050 of the astronomy core's reference file. The formulas agree within
// 0.011 points (median) and 0.066 (worst); a wrong sign or factor in the
// phase shows as whole points.
TEST(MoonIllumination, AgreesWithPyEphemOver300DatesFrom1950To2050) {
    std::vector<double> differences;
    for (const std::string& line : lines_of(source_text("tests/astro/reference/pyephem_1950_2050.txt"))) {
        std::istringstream row(line);
        int year, month, day, hour, minute, second;
        std::string body;
        double ra, dec, distance, elongation, illuminated;
        if (!(row >> year >> month >> day >> hour >> minute >> second >> body >> ra >> dec >> distance >>
              elongation >> illuminated) ||
            body != "moon")
            continue;
        const double d = astro::day_number(year, month, day, hour, minute, second);
        const astro::SunPosition sun = astro::sun_position(d);
        const double shown = moon::moon_illumination(sun, astro::moon_position(d, sun));
        differences.push_back(std::fabs(shown - illuminated));
    }
    ASSERT_EQ(differences.size(), 300u);
    std::sort(differences.begin(), differences.end());
    EXPECT_LE(differences[differences.size() / 2], 0.02);
    EXPECT_LE(differences.back(), 0.1);
}

}  // namespace
