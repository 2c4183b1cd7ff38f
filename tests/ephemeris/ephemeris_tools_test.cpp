// What the planetary ephemeris and the Moon tool share, run through both
// real programs: the date and time fields, "Set time to now" and the signed
// declination, each case compared with the second working of the formulas.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reference_ephemeris.h"
#include "support/headless_run.h"
#include "tool_script.h"

namespace {

struct EphemerisTool {
    const char* name;
    const char* program;
    std::string opened, closed;  // transcript lines around a run
    ToolFields fields;
    std::string select;     // script lines before each case (the planet to show)
    std::string calculate;  // the Calculate press
    int set_time_to_now;    // its button
    std::function<std::vector<std::string>(const reference::Moment&)> texts;
    std::function<double(const reference::Moment&)> declination;
    reference::Moment search_from;  // where the search for a small southern declination starts
    int search_hours;
};

const EphemerisTool ephemeris_tools[] = {
    {"Wandrel", "Calculators/Wandrel", "dialog 100 \"Ephemeris calculator\"\n", "end 100 0\nexit 0\n",
     {103, 102, 101, 106, 107, 108, {116, 117, 118, 119, 120, 121, 124, 122, 123, 125}},
     "click 111\n",  // Mars (3)
     "click 105\n", 127, [](const reference::Moment& m) { return reference::planet_texts(3, m); },
     [](const reference::Moment& m) { return reference::planet_declination(3, m); }, {2010, 1, 1, 0, 0, 0},
     24 * 3000},
    {"Moon", "Calculators/Moon", "dialog 101 \"Moon data\"\n", "end 101 0\nexit 0\n",
     {1010, 1011, 1012, 1013, 1021, 1015, {1023, 1025, 1032, 1030, 1031, 1033, 1018, 1020}}, "", "click 1016\n",
     1034, reference::moon_texts, reference::moon_declination, {2000, 1, 1, 0, 0, 0}, 24 * 60},
};

// Names the case in test listings (the default prints the row's bytes).
void PrintTo(const EphemerisTool& tool, std::ostream* out) { *out << tool.name; }

class EphemerisTools : public ::testing::TestWithParam<EphemerisTool> {};

TEST_P(EphemerisTools, SmallSouthernDeclinationShowsMinusZero) {
    const EphemerisTool& t = GetParam();
    // The first hour from the start at which the body stands between -1 and 0 degrees.
    reference::Moment m = t.search_from;
    while (!(t.declination(m) > -1 && t.declination(m) < 0) && m.hour < t.search_hours) m.hour += 1;
    const std::vector<std::string> want = t.texts(m);
    ASSERT_EQ(want[3], "-0") << moment_name(m);
    ToolRun run = run_program(t.program, t.select + type_moment(t.fields, m) + t.calculate + print_outputs(t.fields));
    EXPECT_EQ(run.out, t.opened + printed(t.fields, want) + t.closed) << moment_name(m);
}

TEST_P(EphemerisTools, EmptyFieldsStillWriteEveryOutput) {
    // Year, month and day 0 at 0h go through the formulas as numbers.
    const EphemerisTool& t = GetParam();
    ToolRun run = run_program(t.program, t.select + t.calculate + print_outputs(t.fields));
    EXPECT_EQ(run.out, t.opened + printed(t.fields, t.texts({0, 0, 0, 0, 0, 0})) + t.closed);
}

TEST_P(EphemerisTools, AnInfiniteHourEndsWithNotANumber) {
    const EphemerisTool& t = GetParam();
    ToolRun run = run_program(t.program, t.select + "type " + std::to_string(t.fields.hour) + " 1e400\n" +
                                             t.calculate + print_outputs(t.fields));
    EXPECT_EQ(run.out, t.opened + printed(t.fields, std::vector<std::string>(t.fields.outputs.size(), "nan")) +
                           t.closed);
    EXPECT_EQ(run.exit_code, 0);
}

TEST_P(EphemerisTools, SetTimeToNowWritesTheUtcClockInWholeNumbersIntoTheInputsOnly) {
    const EphemerisTool& t = GetParam();
    const ToolFields& f = t.fields;
    std::string print_inputs;
    for (int id : {f.year, f.month, f.day, f.hour, f.minute, f.second})
        print_inputs += "text " + std::to_string(id) + "\n";
    ToolRun run = run_program(t.program, t.select + "clock 2012-03-03 09:05:07.900\nclick " +
                                             std::to_string(t.set_time_to_now) + "\n" + print_inputs +
                                             print_outputs(f) + t.calculate + print_outputs(f));
    const std::string shown = "text " + std::to_string(f.year) + " 2012\ntext " + std::to_string(f.month) +
                              " 3\ntext " + std::to_string(f.day) + " 3\ntext " + std::to_string(f.hour) +
                              " 9\ntext " + std::to_string(f.minute) + " 5\ntext " + std::to_string(f.second) +
                              " 7\n";
    EXPECT_EQ(run.out, t.opened + shown + printed(f, std::vector<std::string>(f.outputs.size(), "")) +
                           printed(f, t.texts({2012, 3, 3, 9, 5, 7})) + t.closed);
}

INSTANTIATE_TEST_SUITE_P(BothTools, EphemerisTools, ::testing::ValuesIn(ephemeris_tools),
                         [](const ::testing::TestParamInfo<EphemerisTool>& info) { return info.param.name; });

}  // namespace
