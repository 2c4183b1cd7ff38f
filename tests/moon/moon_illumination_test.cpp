// The Moon's illuminated fraction where rounding meets the arc cosine.
#include <cmath>

#include <gtest/gtest.h>

#include "astro/moon.h"
#include "astro/sun.h"
#include "moon/moon_illumination.h"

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

}  // namespace
