// The single-formula calculators and the date converter, run headless: what
// the user types and what each dialog then shows. Expected texts were worked
// out apart from the tools (the formulas by hand, rounded at 17 significant
// digits and then half away from zero).
#include <gtest/gtest.h>

#include "case_runner.h"

namespace {

const CalculatorUnderTest spanzo2{"Spanzo2", 106, {102}, {103, 104}};
const CalculatorUnderTest ratiox2{"Ratiox2", 106, {102, 103}, {104}};
const CalculatorUnderTest pupillo2{"Pupillo2", 106, {102, 103}, {104}};
const CalculatorUnderTest skypatch2{"Skypatch2", 106, {102, 103}, {104}};
const CalculatorUnderTest photra2{"Photra2", 105, {102}, {103}};
const CalculatorUnderTest twinnar2{"Twinnar2", 105, {102}, {103}};
const CalculatorUnderTest resolva2{"Resolva2", 105, {102}, {103}};
const CalculatorUnderTest cratex2{"Cratex2", 106, {102}, {104}};
const CalculatorUnderTest lumvex2{"Lumvex2", 106, {102, 103}, {104}};
const CalculatorUnderTest dimrin2{"Dimrin2", 105, {101, 102}, {103}};
const CalculatorUnderTest kalendo2{"Kalendo2", 107, {101, 102, 103}, {104, 105, 108}};

TEST(Spanzo2, MaximumIsTwiceAndMinimumPoint13TimesTheAperture) {
    check_cases(spanzo2, {
        {{"200"}, {"400", "26"}, 0},
        {{"50"}, {"100", "7"}, 0},   // 6.5 rounds up
        {{"150"}, {"300", "20"}, 0},  // 19.5 rounds up
        {{"114"}, {"228", "15"}, 0},
        {{"-10"}, {"-20", "-1"}, 0},
        {{"12abc"}, {"24", "2"}, 0},
        // Leading zeros of an exponent do not count: 2.5 reads as 2.5, not as
        // 0 with the zero-input message.
        {{"25e-0000001"}, {"5", "0"}, 0},
        {{"2.5e0000003"}, {"5000", "325"}, 0},
    });
}

TEST(Ratiox2, FocalRatioIsFocalLengthOverAperture) {
    check_cases(ratiox2, {
        {{"1000", "200"}, {"5.0"}, 0},
        {{"1200", "150"}, {"8.0"}, 0},
        {{"900", "127"}, {"7.1"}, 0},
        {{"1e3", "1d2"}, {"10.0"}, 0},
    });
}

TEST(Pupillo2, ExitPupilIsApertureOverMagnification) {
    check_cases(pupillo2, {
        {{"200", "100"}, {"2.0"}, 0},
        {{"1", "4"}, {"0.3"}, 0},  // 0.25 rounds up
        {{"254", "48"}, {"5.3"}, 0},
        {{"  5", "+1"}, {"5.0"}, 0},
    });
}

TEST(Skypatch2, TrueFieldIsApparentFieldOverMagnification) {
    check_cases(skypatch2, {
        {{"52", "40"}, {"1.3"}, 0},
        {{"82", "100"}, {"0.8"}, 0},
        {{"68", "25"}, {"2.7"}, 0},
    });
}

TEST(Photra2, LightGraspIsTheApertureOverSevenSquared) {
    check_cases(photra2, {
        {{"70"}, {"100"}, 0},
        {{"200"}, {"816"}, 0},
        {{"150"}, {"459"}, 0},
        {{"355"}, {"2572"}, 0},
    });
}

TEST(Twinnar2, SplittingMagnificationIs480OverTheSeparation) {
    check_cases(twinnar2, {
        {{"2"}, {"240"}, 0},
        {{"0.5"}, {"960"}, 0},
        {{"3"}, {"160"}, 0},
        {{"0.7"}, {"686"}, 0},
        {{"1.5"}, {"320"}, 0},
    });
}

TEST(Resolva2, DawesLimitAlwaysShowsThreeDecimals) {
    check_cases(resolva2, {
        {{"100"}, {"1.158"}, 0},
        {{"200"}, {"0.579"}, 0},  // half of the above within the last decimal
        {{"60"}, {"1.930"}, 0},
        {{"120"}, {"0.965"}, 0},
        {{"254"}, {"0.456"}, 0},  // ten inches, its own factor 0.0393700787
        {{"0.001"}, {"115824.000"}, 0},  // Cratex2's 0.039370078 would show 115824.002
    });
}

TEST(Cratex2, SmallestLunarFeatureInKilometres) {
    check_cases(cratex2, {
        {{"100"}, {"4.5"}, 0},
        {{"200"}, {"2.2"}, 0},
        {{"150"}, {"3.0"}, 0},
        {{"300"}, {"1.5"}, 0},
        {{"76"}, {"5.9"}, 0},
        {{"0.0313"}, {"14292.0"}, 0},  // Resolva2's 0.0393700787 would show 14291.9
    });
}

TEST(Lumvex2, AbsoluteMagnitudeAtTenParsecs) {
    check_cases(lumvex2, {
        {{"5", "10"}, {"5.0"}, 0},
        {{"10", "100"}, {"5.0"}, 0},
        {{"1", "1000"}, {"-9.0"}, 0},
        {{"-1.46", "2.64"}, {"1.4"}, 0},
        {{"0.03", "7.68"}, {"0.6"}, 0},
        {{"0", "10"}, {"0.0"}, 1},
    });
}

TEST(Dimrin2, LimitingMagnitudeGainedOverTheEye) {
    check_cases(dimrin2, {
        {{"200", "6"}, {"13"}, 0},
        {{"100", "5.5"}, {"11"}, 0},
        {{"6.5", "6"}, {"6"}, 0},
        {{"6.5", "8.5"}, {"9"}, 0},  // exactly 8.5
        {{"150", "6.5"}, {"13"}, 0},
        {{"400", "0"}, {"9"}, 0},    // the site limit is not checked
    });
}

// Day of the year, Julian Day Number at 0h and Modified Julian Day.
TEST(Kalendo2, DayOfYearJulianDayAndModifiedJulianDay) {
    check_cases(kalendo2, {
        {{"1", "1", "2000"}, {"1", "2451544.5", "51544.0"}, 0},
        {{"31", "12", "2023"}, {"365", "2460309.5", "60309.0"}, 0},
        {{"29", "2", "2024"}, {"60", "2460369.5", "60369.0"}, 0},
        {{"17", "11", "1858"}, {"321", "2400000.5", "0.0"}, 0},
        {{"4", "7", "1776"}, {"186", "2369915.5", "-30085.0"}, 0},
        // Both dates in the proleptic Gregorian calendar: eleven days apart.
        {{"15", "10", "1582"}, {"288", "2299160.5", "-100840.0"}, 0},
        {{"4", "10", "1582"}, {"277", "2299149.5", "-100851.0"}, 0},
        {{"2.5", "1", "2000"}, {"3", "2451546.0", "51545.5"}, 0},
        {{"-3", "1", "2000"}, {"-3", "2451540.5", "51540.0"}, 0},
        {{"0", "5", "2000"}, {"121", "2451664.5", "51664.0"}, 1},
        {{"10", "0", "2000"}, {"-20", "2451522.5", "51522.0"}, 1},
        {{"", "", ""}, {"-30", "1721027.5", "-678973.0"}, 2},
    });
}

// Leap years follow the Gregorian rule, the year counted by its whole part.
TEST(Kalendo2, FirstOfMarchFollowsTheGregorianLeapRule) {
    check_cases(kalendo2, {
        {{"1", "3", "1900"}, {"60", "2415079.5", "15079.0"}, 0},
        {{"1", "3", "2000"}, {"61", "2451604.5", "51604.0"}, 0},
        {{"1", "3", "2100"}, {"60", "2488128.5", "88128.0"}, 0},
        // The century years on both sides of the end of February: one day
        // between them in a common year, two in a leap year.
        {{"28", "2", "1600"}, {"59", "2305505.5", "-94495.0"}, 0},
        {{"1", "3", "1600"}, {"61", "2305507.5", "-94493.0"}, 0},
        {{"28", "2", "1700"}, {"59", "2342030.5", "-57970.0"}, 0},
        {{"1", "3", "1700"}, {"60", "2342031.5", "-57969.0"}, 0},
        {{"28", "2", "1800"}, {"59", "2378554.5", "-21446.0"}, 0},
        {{"1", "3", "1800"}, {"60", "2378555.5", "-21445.0"}, 0},
        {{"28", "2", "1900"}, {"59", "2415078.5", "15078.0"}, 0},
        {{"28", "2", "2000"}, {"59", "2451602.5", "51602.0"}, 0},
        {{"28", "2", "2100"}, {"59", "2488127.5", "88127.0"}, 0},
        {{"28", "2", "2200"}, {"59", "2524651.5", "124651.0"}, 0},
        {{"1", "3", "2200"}, {"60", "2524652.5", "124652.0"}, 0},
        {{"28", "2", "2400"}, {"59", "2597699.5", "197699.0"}, 0},
        {{"1", "3", "2400"}, {"61", "2597701.5", "197701.0"}, 0},
        {{"1", "3", "2000.5"}, {"61", "2451786.5", "51786.0"}, 0},
        {{"1", "3", "1900.5"}, {"60", "2415261.5", "15261.0"}, 0},
        {{"1", "3", "-100"}, {"60", "1684594.5", "-715406.0"}, 0},
        // Past 2^53 a year's quotient by 100 or 400 rounds; the rule still
        // counts by the year's exact remainder.
        {{"1", "3", "9007199254740992"}, {"61", "3289811973801457700.0", "3289811973799057400.0"}, 0},  // 2^53, 192 past a multiple of 400
        {{"1", "3", "9007199254741000"}, {"60", "3289811973801460700.0", "3289811973799060500.0"}, 0},  // 200 past
        {{"1", "3", "579329723834478208"}, {"61", "211595836657616160000.0", "211595836657613770000.0"}, 0},  // 208 past
        {{"1", "3", "-579329723834478208"}, {"61", "-211595836657612690000.0", "-211595836657615080000.0"}, 0},  // 192 past
        {{"1", "3", "28147497671065700"}, {"60", "10280662418125935000.0", "10280662418123534000.0"}, 0},  // 100 past
        {{"1", "3", "112589990684262800"}, {"61", "41122649672498577000.0", "41122649672496177000.0"}, 0},  // a multiple of 400
        {{"1", "3", "1152921504606846976"}, {"61", "421095932646368020000.0", "421095932646365590000.0"}, 0},  // 2^60, 176 past
        {{"1", "3", "1e300"}, {"61", "3.7e+302", "3.7e+302"}, 0},  // 160 past
        // An infinite year has no leap rule: its day of the year is nan, as
        // its Julian Day Number is, in January and February as well.
        {{"30", "5", "1e400"}, {"nan", "nan", "nan"}, 0},
        {{"1", "2", "-1e400"}, {"nan", "nan", "nan"}, 0},
    });
}

// What a zero in each input does, across the tools: the result still shows,
// and only the tested input opens the message.
struct ZeroRow {
    const CalculatorUnderTest* tool;
    CalculatorCase zero;
};

const ZeroRow zero_rows[] = {
    {&spanzo2, {{"0"}, {"0", "0"}, 1}},
    {&cratex2, {{"0"}, {"inf"}, 1}},
    {&pupillo2, {{"200", "0"}, {"inf"}, 1}},
    {&pupillo2, {{"0", "100"}, {"0.0"}, 0}},
    {&ratiox2, {{"1000", "0"}, {"inf"}, 1}},
    {&ratiox2, {{"0", "200"}, {"0.0"}, 0}},
    {&skypatch2, {{"0", "40"}, {"0.0"}, 1}},
    {&skypatch2, {{"52", "0"}, {"inf"}, 0}},
    {&photra2, {{"0"}, {"0"}, 1}},
    {&twinnar2, {{"0"}, {"inf"}, 1}},
    {&resolva2, {{"0"}, {"inf"}, 1}},
    {&resolva2, {{"abc"}, {"inf"}, 1}},
    {&lumvex2, {{"0", "100"}, {"-5.0"}, 1}},
    {&lumvex2, {{"5", "0"}, {"inf"}, 0}},
    {&lumvex2, {{"5", "-10"}, {"nan"}, 0}},
    {&dimrin2, {{"0", "6"}, {"-inf"}, 1}},
    {&dimrin2, {{"-200", "6"}, {"nan"}, 0}},
    {&kalendo2, {{"0", "0", "2000"}, {"-30", "2451512.5", "51512.0"}, 2}},
    {&kalendo2, {{"1", "1", "0"}, {"1", "1721059.5", "-678941.0"}, 0}},
};

TEST(ZeroInput, ResultShowsAndOnlyTheTestedInputIsReported) {
    for (const ZeroRow& row : zero_rows) check_cases(*row.tool, {row.zero});
}

}  // namespace
