// The orbital period tool run headless: its calculation through the start
// dialog, and the way its three dialogs open and close.
#include <gtest/gtest.h>

#include <cstdlib>

#include "case_runner.h"
#include "support/headless_run.h"

namespace {

const CalculatorUnderTest orbitra2{"Orbitra2", 114, {108, 109}, {110, 111, 112, 113}, "click 107\n"};

// Period from Kepler's third law, π = 3.14159, G = 6.67e-11, a 365.25-day
// year; no input ever opens a message.
TEST(Orbitra2, PeriodInMinutesHoursDaysAndYears) {
    check_cases(orbitra2, {
        {{"1.99e30", "149598000"}, {"525929.43", "8765.4906", "365.228774", "0.99994189"}, 0},
        {{"5.97e24", "384400"}, {"39550.61", "659.1769", "27.465705", "0.07519700"}, 0},
        {{"1.90e27", "1070400"}, {"10301.67", "171.6945", "7.153938", "0.01958642"}, 0},
        {{"0", "1000"}, {"inf", "inf", "inf", "inf"}, 0},
        {{"", ""}, {"nan", "nan", "nan", "nan"}, 0},
        {{"1e24", "0"}, {"0.00", "0.0000", "0.000000", "0.00000000"}, 0},
        {{"-1e24", "1000"}, {"nan", "nan", "nan", "nan"}, 0},
        {{"-1e24", "-1000"}, {"12.82", "0.2137", "0.008904", "0.00002438"}, 0},
    });
}

// The Sun's mass at the Earth's distance: one period in four units, about
// one year.
TEST(Orbitra2, SunAndEarthGiveOneYearInEveryUnit) {
    ToolRun run = run_program("Calculators/Orbitra2",
                              "click 107\ntype 108 1.99e30\ntype 109 149598000\nclick 114\n"
                              "text 110\ntext 111\ntext 112\ntext 113\n");
    std::vector<std::string> lines = lines_of(run.out);
    ASSERT_GE(lines.size(), 6u) << run.out;
    double shown[4];
    for (int k = 0; k < 4; ++k) shown[k] = std::atof(lines[2 + k].substr(9).c_str());
    EXPECT_NEAR(shown[3], 1.0, 0.002);
    // Each unit against the days, within the rounding of both texts.
    const double days = shown[2], days_rounding = 0.5e-6;
    EXPECT_NEAR(shown[0], days * 1440.0, 1440.0 * days_rounding + 0.5e-2);
    EXPECT_NEAR(shown[1], days * 24.0, 24.0 * days_rounding + 0.5e-4);
    EXPECT_NEAR(shown[3], days / 365.25, days_rounding / 365.25 + 0.5e-8);
}

// Each owned dialog runs over the start dialog and returns to it; Esc and
// Enter do nothing anywhere; a fresh opening has empty fields; the close box
// of the start dialog ends the program with 0.
TEST(Orbitra2, DialogsOpenOverTheStartDialogAndReturnToIt) {
    const char* script =
        "key Esc\nfocus 107\nkey Tab\nkey Shift+Tab\n"
        "click 107\n"
        "type 108 1.99e30\ntype 109 149598000\nclick 114\n"
        "focus 108\nkey Enter\nkey Esc\ntext 113\n"
        "click 104\n"
        "click 107\ntext 108\ntext 113\nclose\n"
        "click 106\nkey Esc\nclick 115\n"
        "click 106\nclose\n"
        "close\n";
    ToolRun run = run_program("Calculators/Orbitra2", script);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> want = {
        "dialog 103 \"Orbital period\"",
        "dialog 101 \"Orbital period\"",
        "text 113 0.99994189",
        "end 101 0",
        "dialog 101 \"Orbital period\"",
        "text 108 ",
        "text 113 ",
        "end 101 0",
        "dialog 102 \"Object masses\"",
        "end 102 0",
        "dialog 102 \"Object masses\"",
        "end 102 0",
        "end 103 0",
        "exit 0",
    };
    EXPECT_EQ(lines_of(run.out), want);
}

}  // namespace
