// The sunrise/sunset computation and its report, in process.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "console/report.h"
#include "console/sunrise.h"

namespace {

using namespace horizal;

// One row of the table: an input and the complete report it must give. Both parts are filled by
// position, so a swapped pair of numbers would still compile.
struct ReportCase {
    // In order: year, month, day, longitude (east positive), latitude (north positive), offset
    // from UT in hours, and 1 for daylight saving or 0. The San Francisco row has longitude -122.4
    // before latitude 37.7.
    SunriseInput in;
    // Seven lines in printed order: rise, set, right ascension at rise and at set, declination at
    // rise and at set, then noon. The local hour is the UT hour plus the whole offset plus the
    // daylight hour, without wrapping: Sydney's 20 + 10 + 1 gives 31. The minutes are those of the
    // UT time.
    std::vector<std::string> lines;
};

// Report lines from an independent computation of the same steps (Python,
// libm doubles, single precision by packing into 32-bit floats).
const ReportCase reports[] = {
    // worked example: Greenwich meridian, 51.5 N, midsummer
    {{2010, 6, 21, 0, 51.5, 0, 0},
     {"The Sun will rise at approx. 03:42 UT - this is 03:42 in local time.",
      "The Sun will set at approx. 20:20 UT - this is 20:20 in local time.",
      "The Sun's RA at sunrise will be approx. 5h58m3s",
      "The Sun's RA at sunset will be approx. 6h0m7s",
      "The Sun's Dec at sunrise will be approx. 23d 26'28''",
      "The Sun's Dec at sunset will be approx. 23d 26'31''",
      "Solar noon occurs at approx. 12:01 UT - this is 12:01 in local time."}},
    // San Francisco, offset -8 with DST: the set wraps to 3 h UT, local -4; noon unpadded
    {{2010, 6, 21, -122.4, 37.7, -8, 1},
     {"The Sun will rise at approx. 12:48 UT - this is 05:48 in local time.",
      "The Sun will set at approx. 03:34 UT - this is -4:34 in local time.",
      "The Sun's RA at sunrise will be approx. 5h59m28s",
      "The Sun's RA at sunset will be approx. 6h1m32s",
      "The Sun's Dec at sunrise will be approx. 23d 26'30''",
      "The Sun's Dec at sunset will be approx. 23d 26'29''",
      "Solar noon occurs at approx. 8:11 UT - this is 01:11 in local time."}},
    // Sydney, offset 10 with DST: local rise hour past 23
    {{2010, 6, 21, 151.2, -33.9, 10, 1},
     {"The Sun will rise at approx. 20:59 UT - this is 31:59 in local time.",
      "The Sun will set at approx. 06:53 UT - this is 17:53 in local time.",
      "The Sun's RA at sunrise will be approx. 5h56m18s",
      "The Sun's RA at sunset will be approx. 5h58m23s",
      "The Sun's Dec at sunrise will be approx. 23d 26'21''",
      "The Sun's Dec at sunset will be approx. 23d 26'29''",
      "Solar noon occurs at approx. 13:56 UT - this is 24:56 in local time."}},
    // Delhi, offset 5.5 counts as 5; declination just below zero
    {{2023, 3, 20, 77.2, 28.6, 5.5, 0},
     {"The Sun will rise at approx. 00:55 UT - this is 05:55 in local time.",
      "The Sun will set at approx. 13:02 UT - this is 18:02 in local time.",
      "The Sun's RA at sunrise will be approx. 23h56m41s",
      "The Sun's RA at sunset will be approx. 23h58m31s",
      "The Sun's Dec at sunrise will be approx. -1d 38'30''",
      "The Sun's Dec at sunset will be approx. -1d 50'22''",
      "Solar noon occurs at approx. 6:59 UT - this is 11:59 in local time."}},
    // Cape Town at the December solstice: negative declination floor split
    {{2011, 12, 21, 18.4, -33.9, 2, 0},
     {"The Sun will rise at approx. 03:31 UT - this is 05:31 in local time.",
      "The Sun will set at approx. 17:56 UT - this is 19:56 in local time.",
      "The Sun's RA at sunrise will be approx. 17h55m33s",
      "The Sun's RA at sunset will be approx. 17h57m47s",
      "The Sun's Dec at sunrise will be approx. -24d 33'43''",
      "The Sun's Dec at sunset will be approx. -24d 33'32''",
      "Solar noon occurs at approx. 10:44 UT - this is 12:44 in local time."}},
    // New York, 31 December of a multiple-of-4 year
    {{2012, 12, 31, -74.0, 40.7, -5, 0},
     {"The Sun will rise at approx. 12:20 UT - this is 07:20 in local time.",
      "The Sun will set at approx. 21:39 UT - this is 16:39 in local time.",
      "The Sun's RA at sunrise will be approx. 18h45m27s",
      "The Sun's RA at sunset will be approx. 18h47m40s",
      "The Sun's Dec at sunrise will be approx. -24d 58'10''",
      "The Sun's Dec at sunset will be approx. -23d 0'37''",
      "Solar noon occurs at approx. 16:59 UT - this is 11:59 in local time."}},
    // Rio, a fractional day of the leap day
    {{2024, 2, 29.5, -43.2, -22.9, -3, 0},
     {"The Sun will rise at approx. 08:48 UT - this is 05:48 in local time.",
      "The Sun will set at approx. 21:21 UT - this is 18:21 in local time.",
      "The Sun's RA at sunrise will be approx. 22h49m42s",
      "The Sun's RA at sunset will be approx. 22h51m34s",
      "The Sun's Dec at sunrise will be approx. -8d 32'32''",
      "The Sun's Dec at sunset will be approx. -8d 43'58''",
      "Solar noon occurs at approx. 15:04 UT - this is 12:04 in local time."}},
    // 80 N in June: no set and no rise, coordinates still given
    {{2010, 6, 21, 0, 80, 0, 0},
     {"The Sun will rise at approx. --:-- UT - this is --:-- in local time.",
      "The Sun will set at approx. --:-- UT - this is --:-- in local time.",
      "The Sun's RA at sunrise will be approx. 5h58m3s",
      "The Sun's RA at sunset will be approx. 6h0m7s",
      "The Sun's Dec at sunrise will be approx. 23d 26'28''",
      "The Sun's Dec at sunset will be approx. 23d 26'31''",
      "Solar noon occurs at approx. --:-- UT - this is --:-- in local time."}},
    // 80 S in June: polar night
    {{2010, 6, 21, 0, -80, 0, 0},
     {"The Sun will rise at approx. --:-- UT - this is --:-- in local time.",
      "The Sun will set at approx. --:-- UT - this is --:-- in local time.",
      "The Sun's RA at sunrise will be approx. 5h58m3s",
      "The Sun's RA at sunset will be approx. 6h0m7s",
      "The Sun's Dec at sunrise will be approx. 23d 26'28''",
      "The Sun's Dec at sunset will be approx. 23d 26'31''",
      "Solar noon occurs at approx. --:-- UT - this is --:-- in local time."}},
    // Berlin, 1 March 1900 counts as a leap year
    {{1900, 3, 1, 13.4, 52.5, 1, 1},
     {"The Sun will rise at approx. 05:51 UT - this is 07:51 in local time.",
      "The Sun will set at approx. 16:46 UT - this is 18:46 in local time.",
      "The Sun's RA at sunrise will be approx. 22h50m59s",
      "The Sun's RA at sunset will be approx. 22h52m51s",
      "The Sun's Dec at sunrise will be approx. -8d 40'22''",
      "The Sun's Dec at sunset will be approx. -8d 51'49''",
      "Solar noon occurs at approx. 11:19 UT - this is 13:19 in local time."}},
    // equator near the equinox, offset -0.5 counts as 0
    {{2019, 9, 23, -0.1, 0.0, -0.5, 1},
     {"The Sun will rise at approx. 05:49 UT - this is 06:49 in local time.",
      "The Sun will set at approx. 17:56 UT - this is 18:56 in local time.",
      "The Sun's RA at sunrise will be approx. 11h59m35s",
      "The Sun's RA at sunset will be approx. 12h1m22s",
      "The Sun's Dec at sunrise will be approx. 0d 2'41''",
      "The Sun's Dec at sunset will be approx. -1d 51'0''",
      "Solar noon occurs at approx. 11:52 UT - this is 12:52 in local time."}},
    // changes when one rounding to single is left out: the degree sine's radians
    {{257.52, 1, 29, 78.0853, 50.9015, -5.5, 1},
     {"The Sun will rise at approx. 02:29 UT - this is -2:29 in local time.",
      "The Sun will set at approx. 11:32 UT - this is 07:32 in local time.",
      "The Sun's RA at sunrise will be approx. 20h44m52s",
      "The Sun's RA at sunset will be approx. 20h46m56s",
      "The Sun's Dec at sunrise will be approx. -19d 56'14''",
      "The Sun's Dec at sunset will be approx. -18d 4'15''",
      "Solar noon occurs at approx. 7:01 UT - this is 03:01 in local time."}},
    // changes when one rounding to single is left out: the degree tangent's radians
    {{2059, 10, 21.839, 63.0, -41.4801, 12.0, 0},
     {"The Sun will rise at approx. 00:49 UT - this is 12:49 in local time.",
      "The Sun will set at approx. 14:16 UT - this is 26:16 in local time.",
      "The Sun's RA at sunrise will be approx. 13h44m41s",
      "The Sun's RA at sunset will be approx. 13h46m34s",
      "The Sun's Dec at sunrise will be approx. -11d 10'27''",
      "The Sun's Dec at sunset will be approx. -12d 59'49''",
      "Solar noon occurs at approx. 7:32 UT - this is 19:32 in local time."}},
    // changes when one rounding to single is left out: the arc functions' radians
    {{652.99, 8, 14, -16.5711, 68.4699, 0.0, 1},
     {"The Sun will rise at approx. 04:19 UT - this is 05:19 in local time.",
      "The Sun will set at approx. 21:59 UT - this is 22:59 in local time.",
      "The Sun's RA at sunrise will be approx. 9h37m59s",
      "The Sun's RA at sunset will be approx. 9h39m51s",
      "The Sun's Dec at sunrise will be approx. 14d 7'57''",
      "The Sun's Dec at sunset will be approx. 13d 58'36''",
      "Solar noon occurs at approx. 13:09 UT - this is 14:09 in local time."}},
    // changes when one rounding to single is left out: the arc functions' degrees
    {{2066, 12, 8, 130.0, -33.4748, -11.323, 0},
     {"The Sun will rise at approx. 20:02 UT - this is 09:02 in local time.",
      "The Sun will set at approx. 10:20 UT - this is -1:20 in local time.",
      "The Sun's RA at sunrise will be approx. 16h56m48s",
      "The Sun's RA at sunset will be approx. 16h58m59s",
      "The Sun's Dec at sunrise will be approx. -23d 21'10''",
      "The Sun's Dec at sunset will be approx. -23d 17'56''",
      "Solar noon occurs at approx. 15:11 UT - this is 04:11 in local time."}},
    // changes when all is done in double; month 13.351 is not checked
    {{1945, 13.351, 18, 1.0, -87.0, 0.5, 1},
     {"The Sun will rise at approx. --:-- UT - this is --:-- in local time.",
      "The Sun will set at approx. --:-- UT - this is --:-- in local time.",
      "The Sun's RA at sunrise will be approx. 20h40m33s",
      "The Sun's RA at sunset will be approx. 20h42m37s",
      "The Sun's Dec at sunrise will be approx. -19d 39'42''",
      "The Sun's Dec at sunset will be approx. -19d 47'34''",
      "Solar noon occurs at approx. --:-- UT - this is --:-- in local time."}},
};

// Runs the whole path from input to text: compute_sunrise makes the times and coordinates, and
// report_lines words them. The coordinates are printed to the second, so a small change in the
// arithmetic or in the order of its roundings can show up here even when the clock times stay the
// same.
TEST(HorizalSunrise, ReportsMatchTheIndependentComputation) {
    for (const ReportCase& c : reports) {
        // Names the failing case by its sunrise line. The rows without a sunrise share the same
        // "--:--" text, so for those the differing lines in the failure message tell which one it
        // was.
        SCOPED_TRACE(c.lines[0]);
        // Compares the vectors as a whole, so a missing line, a changed order or a single
        // different character fails the case.
        EXPECT_EQ(report_lines(compute_sunrise(c.in)), c.lines);
    }
}

// The day number counts 1 January as 1. For 1 March it is 31 + 28 + 1 = 60 in a common year and 31
// + 29 + 1 = 61 in a leap year. Every multiple of four counts as leap here, so 1900 and 2100 also
// want 61, unlike in the Gregorian calendar. Reports for dates after February in such years depend
// on this.
TEST(HorizalSunrise, DayOfYear) {
    // Whole numbers of this size and 1.5 are exact in a float, so the results can be compared
    // without a tolerance.
    struct Case { float year, month, day, want; };
    // The last row shows that a fraction of a day is carried through to the result and not cut
    // off; the table of reports relies on that for 29.5 February.
    const Case cases[] = {
        {2010, 1, 1, 1},     {2010, 3, 1, 60},    {2012, 3, 1, 61},   {2010, 12, 31, 365},
        {2012, 12, 31, 366}, {1900, 3, 1, 61},    {2100, 3, 1, 61},   {2000, 3, 1, 61},
        {2010, 2, 28, 59},   {2010, 1, 1.5f, 1.5f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(day_of_year(c.year, c.month, c.day), c.want) << c.year << "-" << c.month << "-" << c.day;
}

// One period is added below zero or taken off above the period, and never more than one. So -400
// becomes -40 and 800 becomes 440, both still outside the range. Replacing this with a full modulo
// would change those results.
TEST(HorizalSunrise, WrapOnceCorrectsOnlyOnce) {
    struct Case { double v, period, want; };
    // Both ends of the range stay as they are: 0 remains 0, and 360 in 360 or 24 in 24 is not
    // turned into 0. Only a value strictly beyond an end is moved, as 370 to 10 or -1 to 23.
    const Case cases[] = {
        {-10, 360, 350}, {370, 360, 10}, {360, 360, 360}, {0, 360, 0},   {-400, 360, -40},
        {800, 360, 440}, {24, 24, 24},   {-1, 24, 23},    {-25, 24, -1}, {49, 24, 25},
    };
    for (const Case& c : cases) EXPECT_EQ(wrap_once(c.v, c.period), c.want) << c.v << " in " << c.period;
    // NaN is unequal even to itself, so EXPECT_EQ could not check this. It has to pass through
    // unchanged, so that a time that does not exist is still recognisable when the report is
    // written.
    EXPECT_TRUE(std::isnan(wrap_once(NAN, 24)));
}

// Each step takes the floor and hands the remainder, times 60, to the next. For -2.5 the floor is
// -3, and the remaining 0.5 gives 30 minutes. Minutes and seconds are therefore never negative and
// are added to the whole part: a declination of about -23.438 degrees is reported as -24d 33'43''.
TEST(HorizalSunrise, FloorSplitRoundsDownAtEveryStep) {
    struct Case { double v, whole, minutes, seconds; };
    // 5.9675 leaves 0.9675, which is 58.05 minutes, and 0.05 of a minute is 3 seconds. That 3 lies
    // right on a floor boundary, so arithmetic that lands slightly below it would give 2.
    const Case cases[] = {
        {-2.5, -3, 30, 0}, {12.5, 12, 30, 0}, {5.9675, 5, 58, 3}, {-0.25, -1, 45, 0}, {24, 24, 0, 0},
    };
    for (const Case& c : cases) {
        FloorSplit s = floor_split(c.v);
        // The three parts are checked separately, so a failure shows at which step the split went
        // astray.
        EXPECT_EQ(s.whole, c.whole) << c.v;
        EXPECT_EQ(s.minutes, c.minutes) << c.v;
        EXPECT_EQ(s.seconds, c.seconds) << c.v;
    }
}

// Unlike floor_split, this cuts toward zero: -3.5 becomes -3, where a floor would give -4. Only
// whole hours shift the local time, which is why the report can use the UT minutes again: with an
// offset of 5.5, 00:55 UT is shown as 05:55.
TEST(HorizalSunrise, WholeOffsetTruncatesTowardZero) {
    struct Case { double offset, want; };
    // A truncated -0.5 may come out as negative zero, which still compares equal to the 0 wanted
    // here.
    const Case cases[] = {{5.5, 5}, {-3.5, -3}, {-0.5, 0}, {10, 10}, {-8, -8}, {0.99, 0}};
    for (const Case& c : cases) EXPECT_EQ(whole_offset_hours(c.offset), c.want) << c.offset;
}

// Padding fills up to two characters with a leading zero: 5 becomes "05", while "-4" is already
// two wide and 123 is not shortened. Numbers are written in the general format with six
// significant digits, so a million turns into "1e+06". NaN gives "--" with or without padding,
// which is how the polar cases come to print "--:--".
TEST(HorizalReport, NumberTexts) {
    struct Case { double v; bool padded; const char* want; };
    const Case cases[] = {
        {5, true, "05"},   {23, true, "23"},  {-4, true, "-4"},  {0, true, "00"},
        {8, false, "8"},   {-3, false, "-3"}, {123, true, "123"}, {1e6, false, "1e+06"},
        {NAN, true, "--"}, {NAN, false, "--"},
    };
    for (const Case& c : cases) EXPECT_EQ(report_number(c.v, c.padded), c.want) << c.v;
}

// Fills the times by hand instead of computing them, so a failure here points to the wording and
// not to the astronomy. Most parts have a single digit somewhere, which makes it visible where a
// zero is put in front and where it is not.
TEST(HorizalReport, PaddingOfEachNumber) {
    SunriseTimes t;
    // The 5 minutes must be printed as "05". The third part, the seconds, does not appear in the
    // lines for rise, set and noon.
    t.rise = {12, 5, 0};
    t.set = {3, 35, 0};
    // The UT hour of noon is the one clock hour printed without padding: "8:13", against "03:35"
    // for the set.
    t.noon = {8, 13, 0};
    // Local times have just an hour of their own; their minutes are taken from the UT time, so
    // 12:05 UT with local hour 5 reads 05:05.
    t.local_rise_hour = 5;
    // A negative hour is kept as it is. In "-4:35" the minutes still count forward from hour -4,
    // so it stands for 20:35 on the day before.
    t.local_set_hour = -4;
    t.local_noon_hour = 1;
    // Right ascension is never padded: "5h0m9s", not "05h00m09s".
    t.rise_ra = {5, 0, 9};
    t.set_ra = {17, 57, 47};
    // The floor form of -2.5 degrees; the report prints the three parts as they stand and does not
    // turn them back into a signed angle.
    t.rise_dec = {-3, 30, 0};
    t.set_dec = {0, 2, 41};
    // Same order as in the table of reports, with noon last although it is set before the
    // coordinates above.
    const std::vector<std::string> want = {
        "The Sun will rise at approx. 12:05 UT - this is 05:05 in local time.",
        "The Sun will set at approx. 03:35 UT - this is -4:35 in local time.",
        "The Sun's RA at sunrise will be approx. 5h0m9s",
        "The Sun's RA at sunset will be approx. 17h57m47s",
        "The Sun's Dec at sunrise will be approx. -3d 30'0''",
        "The Sun's Dec at sunset will be approx. 0d 2'41''",
        "Solar noon occurs at approx. 8:13 UT - this is 01:13 in local time.",
    };
    EXPECT_EQ(report_lines(t), want);
}

}  // namespace
