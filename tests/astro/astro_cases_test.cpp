// Case tables for the astronomy core: the day number, reduce360, the Sun,
// Kepler's equation, the elements, the perturbations, the sexagesimal split,
// the appearance and the Moon, with their edge cases and non-finite inputs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdint>
#include <limits>
#include <vector>

#include "astro/astro.h"

namespace {

using namespace astro;

constexpr double nan_value = std::numeric_limits<double>::quiet_NaN();
constexpr double inf_value = std::numeric_limits<double>::infinity();

// Day numbers from 1900 to 2100 every 37.3 days, dates before the epoch
// included.
std::vector<double> sample_days() {
    // The step is not a whole number of days, so the samples also drift through the time of day:
    // -36500, -36462.7, -36425.4 and so on. The loop yields 1958 values, the last near 36496.1.
    std::vector<double> days;
    for (double d = -36500; d <= 36500; d += 37.3) days.push_back(d);
    return days;
}

// The planet tool's chain for one day number: Sun, elements, Kepler,
// perturbations, geocentric position and appearance.
struct Chain {
    SunPosition sun;
    HeliocentricPosition h;
    GeocentricPosition g;
    PlanetAppearance a;
};

// The Sun comes first because both the geocentric step and the appearance take it. The perturbed
// position goes into c.h before g is derived from it, so R, los and las all belong to the
// corrected orbit.
Chain planet_chain(PlanetId planet, double d) {
    Chain c;
    c.sun = sun_position(d);
    c.h = perturb(planet, d, heliocentric_position(planet_elements(planet, d)));
    c.g = geocentric_position(c.h, c.sun);
    c.a = planet_appearance(planet, d, c.sun.r, c.h.r, c.g.R, c.g.los, c.g.las);
    return c;
}

struct DayCase {
    const char* name;
    std::int32_t year, month, day;
    double hour, minute, second;
    double want;
};

TEST(DayNumber, Cases) {
    // The clock fields may run past their usual range and are simply added as fractions of a day:
    // hour 36 on 1 January is 1 + 36/24 = 2.5, the same as hour 12 on 2 January.
    const DayCase cases[] = {
        {"epoch 1999-12-31 0h", 1999, 12, 31, 0, 0, 0, 0.0},
        {"2000-01-01 0h", 2000, 1, 1, 0, 0, 0, 1.0},
        {"2000-01-01 12h", 2000, 1, 1, 12, 0, 0, 1.5},
        {"hour 36 on 1 January", 2000, 1, 1, 36, 0, 0, 2.5},
        {"hour 12 on 2 January", 2000, 1, 2, 12, 0, 0, 2.5},
        {"1440 minutes", 2000, 1, 1, 0, 1440, 0, 2.0},
        {"86400 seconds", 2000, 1, 1, 0, 0, 86400, 2.0},
        {"negative hour", 2000, 1, 1, -12, 0, 0, 0.5},
        {"1950-01-01, before the epoch", 1950, 1, 1, 0, 0, 0, -18261.0},
        {"2000-03-01, after February", 2000, 3, 1, 0, 0, 0, 61.0},
        // 7 * -1 / 4 truncates to -1, not -2.
        {"year -1 January", -1, 1, 1, 0, 0, 0, -730865.0},
        {"day 0 is the last of the month before", 2000, 3, 0, 0, 0, 0, 60.0},
        {"month 13 is January of the next year", 1999, 13, 1, 0, 0, 0, 1.0},
    };
    for (const DayCase& c : cases) {
        // Exact equality works because the wanted values are whole or half days, which a double
        // holds without rounding.
        EXPECT_EQ(day_number(c.year, c.month, c.day, c.hour, c.minute, c.second), c.want)
            << c.name;
    }
}

TEST(DayNumber, ExtremeYearsGiveAFiniteValue) {
    // Beyond about +-5.8 million years the whole days wrap; no trap, no UB.
    const std::int32_t big = std::numeric_limits<std::int32_t>::max();
    const std::int32_t small = std::numeric_limits<std::int32_t>::min();
    // Just finiteness is asked for here. Once the day count has wrapped, the number no longer
    // stands for the date, so no value is pinned.
    EXPECT_TRUE(std::isfinite(day_number(big, big, big, 0, 0, 0)));
    EXPECT_TRUE(std::isfinite(day_number(small, small, small, 0, 0, 0)));
    EXPECT_TRUE(std::isfinite(day_number(6000000, 1, 1, 0, 0, 0)));
}

TEST(Reduce360, Cases) {
    const struct {
        double x, want;
    } cases[] = {
        {-30, 330}, {370, 10}, {720, 0}, {360, 0}, {0, 0}, {-720, 0}, {-360, 0}, {359.5, 359.5},
        // A tiny negative angle: x + 360 rounds to 360 and stays there.
        {-1e-15, 360},
    };
    // Doubles near 360 lie about 5.7e-14 apart, so 360 - 1e-15 has no representation of its own
    // and becomes 360. The result can therefore equal 360, and a caller must not rely on it being
    // strictly below.
    for (const auto& c : cases) EXPECT_EQ(reduce360(c.x), c.want) << "x = " << c.x;
    EXPECT_TRUE(std::isnan(reduce360(nan_value)));
    EXPECT_TRUE(std::isnan(reduce360(inf_value)));
}

TEST(Sun, FieldsStayInTheirRangesBeforeAndAfterTheEpoch) {
    for (double d : sample_days()) {
        const SunPosition s = sun_position(d);
        EXPECT_EQ(s.d, d);
        EXPECT_GE(s.M, 0) << d;
        EXPECT_LT(s.M, 360) << d;
        EXPECT_GE(s.L, 0) << d;
        EXPECT_LT(s.L, 360) << d;
        EXPECT_GE(s.lon, 0) << d;
        EXPECT_LT(s.lon, 360) << d;
        EXPECT_GE(s.ra, 0) << d;
        EXPECT_LT(s.ra, 360) << d;
        // The Sun moves in the ecliptic, so its declination cannot exceed the tilt of the equator.
        // The 1e-9 leaves room for rounding at the solstices.
        EXPECT_LE(std::fabs(s.dec), s.obliquity + 1e-9) << d;
        EXPECT_LE(std::fabs(s.v), 180) << d;
        // The distance swings around 1 AU by the eccentricity of the Earth's orbit, about 0.0167,
        // so the tolerance sits just above that.
        EXPECT_NEAR(s.r, 1.0, 0.0171) << d;
        EXPECT_EQ(s.zs, 0) << d;
        EXPECT_EQ(s.obliquity, obliquity(d)) << d;
    }
}

TEST(Sun, InTheEclipticIsTheWholePositionToTheBitLessItsEquatorialPart) {
    for (double d : sample_days()) {
        const SunPosition all = sun_position(d);
        SunPosition part = sun_in_ecliptic(d);
        EXPECT_EQ(part.ra, 0) << d;
        EXPECT_EQ(part.dec, 0) << d;
        part.ra = all.ra;
        part.dec = all.dec;
        // Comparing bytes is stricter than comparing fields: it tells 0.0 from -0.0. It would also
        // compare padding, so a new field in SunPosition that leaves a gap could fail here with
        // equal values.
        EXPECT_EQ(std::memcmp(&part, &all, sizeof part), 0) << d;
    }
}

TEST(Sun, EquinoxAndSolsticeOf2000) {
    // March equinox 2000-03-20 07:35 UT, June solstice 2000-06-21 01:48 UT.
    const SunPosition march = sun_position(day_number(2000, 3, 20, 7, 35, 0));
    EXPECT_NEAR(march.dec, 0, 0.01);
    // At the equinox the longitude may fall just below 360 instead of just above 0. The remainder
    // folds it to the nearest side, so 359.99 counts as -0.01.
    EXPECT_NEAR(std::remainder(march.lon, 360), 0, 0.02);
    const SunPosition june = sun_position(day_number(2000, 6, 21, 1, 48, 0));
    EXPECT_NEAR(june.dec, 23.439, 0.01);
    EXPECT_NEAR(june.lon, 90, 0.02);
}

TEST(Sun, NonFiniteDayGivesNaN) {
    for (double d : {nan_value, inf_value, -inf_value}) {
        const SunPosition s = sun_position(d);
        EXPECT_TRUE(std::isnan(s.ra) && std::isnan(s.dec) && std::isnan(s.r)) << d;
    }
}

TEST(Kepler, SolvesTheEquationWithFewSteps) {
    const struct {
        PlanetId planet;
        // The lower limit matters as well as the upper one: it notices a loop that stops before it
        // has refined its start value. Venus and Neptune have nearly circular orbits and can
        // finish in a single step.
        int fewest, most;
    } cases[] = {
        {PlanetId::Mercury, 2, 3}, {PlanetId::Venus, 1, 2}, {PlanetId::Mars, 2, 3},
        {PlanetId::Jupiter, 2, 3}, {PlanetId::Saturn, 2, 3}, {PlanetId::Uranus, 2, 3},
        {PlanetId::Neptune, 1, 2},
    };
    for (const auto& c : cases) {
        for (double d : sample_days()) {
            const OrbitalElements el = planet_elements(c.planet, d);
            int steps = 0;
            const double E = solve_kepler(el.M, el.e, &steps);
            EXPECT_GE(steps, c.fewest) << static_cast<int>(c.planet) << " d " << d;
            EXPECT_LE(steps, c.most) << static_cast<int>(c.planet) << " d " << d;
            // Puts E back into Kepler's equation, E - e sin E = M. Angles are in degrees, so the
            // eccentricity term is scaled by rad_to_deg. Both sides are compared without wrapping,
            // which needs E to stay on the same turn as M.
            EXPECT_NEAR(E - rad_to_deg * el.e * std::sin(E * deg_to_rad), el.M, 1e-9);
        }
    }
}

TEST(Kepler, MercuryTakesThreeStepsFarFromItsStartValue) {
    int three = 0, total = 0;
    for (double d : sample_days()) {
        const OrbitalElements el = planet_elements(PlanetId::Mercury, d);
        int steps = 0;
        const double E = solve_kepler(el.M, el.e, &steps);
        const double Mr = el.M * deg_to_rad;
        // This is the series for E cut off after the square of e. The next term reaches at most
        // e^3 / 2, which for Mercury's e of about 0.206 is 0.0044 radians or 0.25 degrees, hence
        // the limit of 0.26 below.
        const double start = el.M + rad_to_deg * el.e * std::sin(Mr) * (1 + el.e * std::cos(Mr));
        EXPECT_LT(std::fabs(E - start), 0.26) << d;
        three += steps == 3;
        ++total;
    }
    // Integer arithmetic: with 1958 samples the right side is 1762, so at least 1763 of them must
    // take three steps.
    EXPECT_GT(three, total * 9 / 10);
    // A typical date: the start value is tenths of a degree off.
    const OrbitalElements el = planet_elements(PlanetId::Mercury, 0);
    int steps = 0;
    const double E = solve_kepler(el.M, el.e, &steps);
    EXPECT_EQ(steps, 3);
    EXPECT_GT(std::fabs(E - (el.M + rad_to_deg * el.e * std::sin(el.M * deg_to_rad) *
                                        (1 + el.e * std::cos(el.M * deg_to_rad)))),
              0.05);
}

TEST(Kepler, EdgeInputsEndTheIteration) {
    int steps = 0;
    // With zero eccentricity E is M itself, so the first step finds nothing to correct and the
    // result must equal the input exactly.
    EXPECT_EQ(solve_kepler(123.4, 0, &steps), 123.4);
    EXPECT_EQ(steps, 1);
    for (double M : {nan_value, inf_value}) {
        EXPECT_TRUE(std::isnan(solve_kepler(M, 0.2, &steps)));
        // A NaN correction never compares as small enough, so the step limit is what ends the
        // loop. Without that limit these inputs would hang.
        EXPECT_EQ(steps, kepler_max_steps);
    }
    EXPECT_TRUE(std::isnan(solve_kepler(10, nan_value, &steps)));
    // An orbit that is no ellipse: the bound ends the loop, whatever E is.
    solve_kepler(350, 1.5, &steps);
    EXPECT_LE(steps, kepler_max_steps);
}

TEST(PlanetElements, RatesAndReductions) {
    for (int p = 1; p <= 7; ++p) {
        const PlanetId planet = static_cast<PlanetId>(p);
        const OrbitalElements before = planet_elements(planet, -20000);
        const OrbitalElements after = planet_elements(planet, 20000);
        // Only Uranus and Neptune have a changing semi-major axis.
        if (p <= 5) EXPECT_EQ(before.a, after.a) << p;
        else EXPECT_NE(before.a, after.a) << p;
        // M is checked on the day before the epoch because an angle that grows with time goes
        // negative there unless the reduction handles negative values.
        EXPECT_GE(before.M, 0) << p;
        EXPECT_LT(before.M, 360) << p;
        EXPECT_LT(before.e, 0.21) << p;
    }
    // N and w are not reduced: Mercury's node passes 360 after 27,000 years.
    EXPECT_GT(planet_elements(PlanetId::Mercury, 1e7).N, 360);
    // Neptune's argument of perihelion decreases, the others' increase.
    EXPECT_LT(planet_elements(PlanetId::Neptune, 1000).w, planet_elements(PlanetId::Neptune, 0).w);
    EXPECT_GT(planet_elements(PlanetId::Saturn, 1000).w, planet_elements(PlanetId::Saturn, 0).w);
    // The number 8 lies past Neptune. An unknown planet yields NaN elements, which then carry
    // through later arithmetic instead of passing for a real orbit.
    EXPECT_TRUE(std::isnan(planet_elements(static_cast<PlanetId>(8), 0).a));
}

TEST(Heliocentric, LongitudeKeepsTheArcTangentsRange) {
    bool negative_seen = false;
    for (double d : sample_days()) {
        for (int p = 1; p <= 7; ++p) {
            const HeliocentricPosition h =
                heliocentric_position(planet_elements(static_cast<PlanetId>(p), d));
            // The longitude is in radians and keeps its sign, unlike the Sun's, which is reduced
            // to 0..360 degrees. The flag below proves that negative values do occur; a reduction
            // to 0..2 pi would leave it false.
            EXPECT_LE(std::fabs(h.lon), M_PI) << p;
            negative_seen = negative_seen || h.lon < 0;
        }
    }
    EXPECT_TRUE(negative_seen);
}

TEST(Perturb, TermsStayWithinTheirCoefficientSums) {
    const struct {
        PlanetId planet;
        double lon_bound, lat_bound;  // degrees; 0: no terms
        double lon_reached;           // the sum comes at least this close
    } cases[] = {
        {PlanetId::Mercury, 0, 0, 0}, {PlanetId::Venus, 0, 0, 0},
        {PlanetId::Mars, 0, 0, 0},    {PlanetId::Jupiter, 0.527, 0, 0.3},
        {PlanetId::Saturn, 1.22, 0.038, 0.7}, {PlanetId::Uranus, 0.09, 0, 0.05},
        {PlanetId::Neptune, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const int p = static_cast<int>(c.planet);
        double largest = 0;
        for (double d : sample_days()) {
            const HeliocentricPosition h = heliocentric_position(planet_elements(c.planet, d));
            const HeliocentricPosition q = perturb(c.planet, d, h);
            // The difference is taken without wrapping, so perturb must return the plain sum. If
            // it reduced the longitude, samples near the seam would show a change of almost 360
            // degrees.
            const double dlon = std::fabs(q.lon - h.lon) * rad_to_deg;
            const double dlat = std::fabs(q.lat - h.lat) * rad_to_deg;
            EXPECT_EQ(q.r, h.r) << p;
            // A limit of 0 demands that the longitude come back unchanged to the bit, so planets
            // without terms must not go through a conversion to degrees and back.
            EXPECT_LE(dlon, c.lon_bound) << p << " d " << d;
            EXPECT_LE(dlat, c.lat_bound) << p << " d " << d;
            largest = std::max(largest, dlon);
        }
        // The upper limits alone would pass if terms were dropped or too small. This asks that the
        // sum comes near its full size at some sample; for Jupiter that is 0.3 of a possible 0.527
        // degrees.
        EXPECT_GE(largest, c.lon_reached) << p;
    }
}

TEST(Geocentric, RangesOfRightAscensionAndDeclination) {
    for (double d : sample_days()) {
        for (int p = 1; p <= 7; ++p) {
            const Chain c = planet_chain(static_cast<PlanetId>(p), d);
            // Right ascension is in hours here, while the Sun and the Moon give theirs in degrees,
            // so the limit is 24 and not 360.
            EXPECT_GE(c.g.ra, 0) << p;
            EXPECT_LT(c.g.ra, 24) << p;
            EXPECT_LE(std::fabs(c.g.dec), 90) << p;
            // The Earth lies within one AU of the Sun's side of the orbit.
            EXPECT_NEAR(c.g.R, c.h.r, c.sun.r + 1e-9) << p;
        }
    }
}

TEST(Sexagesimal, Cases) {
    const double exact_59_5 = (59 * 60 + 59.5) / 3600;  // remainder exactly 59.5
    const struct {
        const char* name;
        double value;
        bool is_signed;
        // The units are a double so that a zero can carry the sign: -0.5 degrees splits into -0,
        // 30 and 0. An integer would lose the minus. Rounding up at the end of the day gives 24,
        // not 0, as the split does not wrap.
        double units, minutes, seconds;
    } cases[] = {
        {"5h59m59.6s carries twice", 5 + 59 / 60.0 + 59.6 / 3600, false, 6, 0, 0},
        {"23h59m59.7s reaches 24", 23 + 59 / 60.0 + 59.7 / 3600, false, 24, 0, 0},
        {"12h30m15s", 12 + 30 / 60.0 + 15 / 3600.0, false, 12, 30, 15},
        {"-0.5 degrees", -0.5, true, -0.0, 30, 0},
        {"-2.5 degrees", -2.5, true, -2, 30, 0},
        {"+0.5 degrees", 0.5, true, 0, 30, 0},
        {"89d59m59.9s reaches 90", 89 + 59 / 60.0 + 59.9 / 3600, true, 90, 0, 0},
        {"-89d59m59.9s reaches -90", -(89 + 59 / 60.0 + 59.9 / 3600), true, -90, 0, 0},
        {"remainder exactly 59.5 rounds up", exact_59_5, true, 1, 0, 0},
        {"remainder just below 59.5", std::nextafter(exact_59_5, 0.0), true, 0, 59, 59},
        {"an unsigned negative value loses its sign", -0.5, false, 0, 30, 0},
    };
    for (const auto& c : cases) {
        const SexagesimalParts s = split_sexagesimal(c.value, c.is_signed);
        EXPECT_EQ(s.units, c.units) << c.name;
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(s.units), std::signbit(c.units)) << c.name;
        EXPECT_EQ(s.minutes, c.minutes) << c.name;
        EXPECT_EQ(s.seconds, c.seconds) << c.name;
    }
    const SexagesimalParts n = split_sexagesimal(nan_value, true);
    EXPECT_TRUE(std::isnan(n.units) && std::isnan(n.minutes) && std::isnan(n.seconds));
}

// The ring term is in magnitudes, where a negative value means brighter. It depends on where
// Saturn stands as seen from the Earth, so the whole chain has to run first.
double saturn_ring_at(double d) {
    const Chain c = planet_chain(PlanetId::Saturn, d);
    return saturn_ring_term(d, c.g.los, c.g.las);
}

TEST(Appearance, SaturnsRingsAtTheirWidest) {
    EXPECT_NEAR(saturn_ring_at(day_number(2003, 12, 31, 0, 0, 0)), -0.897, 0.002);
    double lowest = 0;
    // Daily steps over 110 years make about 40,000 evaluations. The rings open widest roughly
    // every 15 years, so the span holds several maxima and the lowest value is not that of one
    // favourable year.
    for (double d = day_number(1945, 1, 1, 0, 0, 0); d < day_number(2055, 1, 1, 0, 0, 0); d += 1)
        lowest = std::min(lowest, saturn_ring_at(d));
    EXPECT_NEAR(lowest, -0.933, 0.002);
    // Edge-on: the Earth in the ring plane's node.
    const double node = (saturn_ring_node_rate * 0 + saturn_ring_node_deg) * deg_to_rad;
    // The node was worked out for day 0, so the call must pass day 0 too; otherwise the node would
    // have moved on and the sine of the difference would not be exactly zero.
    EXPECT_EQ(saturn_ring_term(0, node, 0), 0);
}

TEST(Appearance, OppositionAndInferiorConjunction) {
    const PlanetAppearance saturn = planet_chain(PlanetId::Saturn, day_number(2003, 12, 31, 0, 0, 0)).a;
    EXPECT_GT(saturn.elongation, 178.5);  // 180 less Saturn's latitude
    EXPECT_GT(saturn.illuminated, 99.99);
    // The transit of Venus, 2004-06-08 08:20 UT.
    const PlanetAppearance venus = planet_chain(PlanetId::Venus, day_number(2004, 6, 8, 8, 20, 0)).a;
    // In a transit Venus stands between the Earth and the Sun: the elongation is almost 0, the lit
    // side faces away, and the disc is near its largest.
    EXPECT_LT(venus.elongation, 0.5);
    EXPECT_LT(venus.illuminated, 0.01);
    EXPECT_GT(venus.diameter, 55);
}

TEST(Appearance, BodiesInLineGiveNoNaN) {
    // Sun, Earth and planet in line; the cosines round to just past -1 and +1.
    const PlanetAppearance a = planet_appearance(PlanetId::Mars, 0, 1.0, 1.1, 0.1, 0, 0);
    // With distances 1.0, 1.1 and 0.1 the law of cosines gives (1 + 0.01 - 1.21) / 0.2 = -1 for
    // the elongation and 0.22 / 0.22 = 1 for the phase. Rounding can push either past its limit,
    // where acos returns NaN, so exact results need the cosines clamped.
    EXPECT_EQ(a.elongation, 180);
    EXPECT_EQ(a.phase_angle, 0);
    EXPECT_EQ(a.illuminated, 100);
    EXPECT_TRUE(std::isfinite(a.magnitude));
    // Clamping must still let a NaN through. Written with its comparisons the other way round, it
    // could turn a NaN distance into a plausible angle.
    const PlanetAppearance n = planet_appearance(PlanetId::Mars, 0, 1.0, nan_value, 0.1, 0, 0);
    EXPECT_TRUE(std::isnan(n.elongation) && std::isnan(n.magnitude));
}

TEST(NonFinite, ChainsEndWithNaN) {
    for (double d : {nan_value, inf_value}) {
        const Chain c = planet_chain(PlanetId::Saturn, d);
        EXPECT_TRUE(std::isnan(c.g.ra) && std::isnan(c.g.dec)) << d;
        EXPECT_TRUE(std::isnan(c.a.magnitude)) << d;
        // The Moon gets the chain's Sun, which is already NaN, together with the non-finite day.
        const MoonPosition m = moon_position(d, c.sun);
        EXPECT_TRUE(std::isnan(m.ra) && std::isnan(m.dec) && std::isnan(m.km)) << d;
    }
}

TEST(Moon, ElementsAreReducedAndKeplerIsShort) {
    for (double d : sample_days()) {
        const OrbitalElements el = moon_elements(d);
        // Unlike the planets' elements, the Moon's N and w are reduced along with M. Its node goes
        // round in about 18.6 years, so over these two centuries the raw angles would leave 0..360
        // many times.
        for (double angle : {el.N, el.w, el.M}) {
            EXPECT_GE(angle, 0) << d;
            EXPECT_LT(angle, 360) << d;
        }
        EXPECT_EQ(el.a, 60.2666);
        int steps = 0;
        solve_kepler(el.M, el.e, &steps);
        EXPECT_GE(steps, 2) << d;
        EXPECT_LE(steps, 3) << d;
    }
}

TEST(Moon, DistanceAndRangesOver40000Days) {
    // The eccentricity and the two distance terms move r by at most
    // e + 1.04 / a of the mean distance.
    const double mean_km = 60.2666 * earth_radius_km;
    // This comes to 0.0549 + 0.0173, so the distance may differ from the mean by about 7.2 percent
    // either way.
    const double spread = 0.0549 + 1.04 / 60.2666;
    double nearest = 1e9, farthest = 0;
    // The Moon takes about 27.6 days from perigee to perigee, so this step samples each orbit some
    // 38 times, close enough to catch the extremes.
    for (double d = -40000; d <= 40000; d += 0.73) {
        const MoonPosition m = moon_position(d, sun_position(d));
        nearest = std::min(nearest, m.km);
        farthest = std::max(farthest, m.km);
        // The division and multiplication by au_km look redundant, but each rounds. The expression
        // has to keep this order to match the stored kilometres to the last bit.
        EXPECT_EQ(m.km, m.r * earth_radius_km / au_km * au_km) << d;
        EXPECT_EQ(m.ra_hours, m.ra / 15.0) << d;
        EXPECT_GE(m.lon, 0) << d;
        EXPECT_LT(m.lon, 360) << d;
        EXPECT_GE(m.ra, 0) << d;
        EXPECT_LT(m.ra, 360) << d;
        EXPECT_LE(std::fabs(m.lat), 5.1454 + 0.33) << d;
    }
    EXPECT_GE(nearest, mean_km * (1 - spread));
    EXPECT_LE(farthest, mean_km * (1 + spread));
    // Measured: 356,689 km to 406,247 km.
    EXPECT_LT(nearest, 357000);
    // Together with the limit on nearest, this shows that the extremes are really reached; the
    // wider limits above would also accept a constant distance.
    EXPECT_GT(farthest, 406000);
}

// Golden values from a separate evaluation of the formulas, operation by
// operation in IEEE double (reference/make_golden.py prints this table):
// the whole chain must reproduce them to the bit.
// Rows: Sun (ra deg, dec, r), planets 1-7 (ra hours, dec, magnitude), Moon
// (ra deg, dec, km).
struct GoldenDate {
    std::int32_t year, month, day;
    double hour, minute, second;
    // A planet's row index is its PlanetId number, so rows[p] needs no mapping; row 0 is the Sun
    // and row 8 the Moon.
    double rows[9][3];
};

// Up to 17 significant digits identify a double uniquely, so these literals read back as the exact
// values. The first and last dates lie well outside the 1900 to 2100 samples used elsewhere.
constexpr GoldenDate golden[] = {
    {1583, 2, 28, 23, 59, 59, {
        {338.5856190026116, -9.01795267865982, 0.9916174156354164},
        {22.366056716937692, -12.35184516705964, -1.3666165258047325},
        {22.441974443026922, -11.292060708340781, -3.803812833894573},
        {6.626473921362247, 26.580430784010094, -0.13882402385962528},
        {22.500565171302622, -10.458793399585444, -1.8708624224563908},
        {22.98158912387702, -8.5099697313427, 0.9824530893741964},
        {21.756253566329686, -14.282553577505837, 5.964799193964345},
        {7.288070186689981, 21.730985129109193, 7.818397435512516},
        {21.66128394345633, 13.977986620883964, 366495.1690846335},
    }},
    {2000, 1, 1, 12, 0, 0, {
        {281.2921177694311, -23.033272830200648, 0.9833071171712944},
        {18.139612749026632, -24.42109048063501, -0.7692379010701607},
        {15.993756658982743, -18.453347175054745, -3.9207872469519733},
        {22.03531189760128, -13.178521065025636, 1.0456153965622232},
        {1.5923393243740256, 8.60477422687982, -2.2906462395419696},
        {2.5831754129558884, 12.603691079848215, 0.012363890403232158},
        {21.16547669169869, -17.019880305092748, 5.929861132912817},
        {20.36206059031446, -19.21486006530987, 7.951242876749972},
        {222.47941001767984, -10.89702778232227, 402182.3533041668},
    }},
    {2468, 11, 5, 6, 30, 15, {
        {224.25795864504593, -16.788035789776625, 0.9926181769279084},
        {13.927008106806948, -9.60025288946712, -0.8680765412928456},
        {14.985294741846591, -16.110192474673898, -3.8565082710313723},
        {10.005220919525089, 13.978098620460353, 0.9076430673256645},
        {15.00513642064377, -16.06738318955615, -1.533736774875759},
        {1.1347307378476166, 4.290599704704003, 0.36034513876657936},
        {11.436874139300395, 4.453467405374004, 5.530299359279853},
        {16.880088078771646, -20.994072287590388, 7.977871104011718},
        {151.39150371479886, 17.32794783641745, 379667.66556389106},
    }},
};

TEST(Chain, ReproducesAnIndependentEvaluationToTheBit) {
    for (const GoldenDate& g : golden) {
        const double d = day_number(g.year, g.month, g.day, g.hour, g.minute, g.second);
        const SunPosition sun = sun_position(d);
        // EXPECT_EQ allows no difference, whereas EXPECT_DOUBLE_EQ would accept a few units in the
        // last place. Reordering a formula, or letting the compiler fuse a multiply and an add,
        // can therefore fail these checks though the astronomy is unchanged.
        EXPECT_EQ(sun.ra, g.rows[0][0]) << g.year;
        EXPECT_EQ(sun.dec, g.rows[0][1]) << g.year;
        EXPECT_EQ(sun.r, g.rows[0][2]) << g.year;
        for (int p = 1; p <= 7; ++p) {
            const Chain c = planet_chain(static_cast<PlanetId>(p), d);
            EXPECT_EQ(c.g.ra, g.rows[p][0]) << g.year << " planet " << p;
            EXPECT_EQ(c.g.dec, g.rows[p][1]) << g.year << " planet " << p;
            EXPECT_EQ(c.a.magnitude, g.rows[p][2]) << g.year << " planet " << p;
        }
        const MoonPosition m = moon_position(d, sun);
        EXPECT_EQ(m.ra, g.rows[8][0]) << g.year;
        EXPECT_EQ(m.dec, g.rows[8][1]) << g.year;
        EXPECT_EQ(m.km, g.rows[8][2]) << g.year;
    }
}

}  // namespace
