// The planetary ephemeris run headless, its texts compared with a second
// working of the formulas.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reference_ephemeris.h"
#include "support/headless_run.h"
#include "tool_script.h"

namespace {

const char* const wandrel = "Calculators/Wandrel";
// First line of every transcript here; together with the two lines of closed it makes up the 1 and
// the 2 in the line counts below.
const std::string opened = "dialog 100 \"Ephemeris calculator\"\n";
const std::string closed = "end 100 0\nexit 0\n";
// The date ids run backwards, year 103 to day 101. The outputs must keep the order of
// reference::planet_texts, with 124 ahead of 122 and 123, because printed() pairs ids and texts by
// index.
const ToolFields fields = {103, 102, 101, 106, 107, 108, {116, 117, 118, 119, 120, 121, 124, 122, 123, 125}};
constexpr int calculate_id = 105;

// Planet 1 gives button 109, Mercury, and planet 7 gives 115, Neptune. Planet must stay within 1
// to 7: 108 itself is the seconds field.
std::string planet_button(int planet) { return "click " + std::to_string(108 + planet) + "\n"; }
std::string calculate() { return "click " + std::to_string(calculate_id) + "\n"; }

// Nine dates times seven planets are 63 cases in a single run. With ten lines each, the transcript
// has 1 + 630 + 2 = 633 lines.
TEST(Wandrel, EveryPlanetOnManyDatesMatchesTheReference) {
    // Includes dates on both sides of the reference's day zero, 1999-12-31, and time parts outside
    // their usual range, which are typed as they stand: hour -6 with 3600 seconds adds up to five
    // hours before midnight.
    const reference::Moment dates[] = {
        {2011, 7, 9, 12, 0, 0},      {1999, 12, 31, 0, 0, 0},   {1950, 3, 21, 6, 30, 15.5},
        {2003, 12, 31, 0, 0, 0},     {1985, 2, 28, 23, 59, 59}, {2055, 11, 2, 7.25, 90, 0},
        {1901, 6, 15, 18, 0, 0},     {2024, 4, 8, 18, 17, 0},   {2100, 1, 1, -6, 0, 3600},
    };
    std::string script;
    std::vector<std::string> want;
    std::vector<std::string> names;
    for (const reference::Moment& m : dates) {
        for (int planet = 1; planet <= 7; ++planet) {
            // The dialog stays open between cases, so each one selects its planet and retypes all
            // six fields to leave nothing over from the last.
            script += planet_button(planet) + type_moment(fields, m) + calculate() + print_outputs(fields);
            want.push_back(printed(fields, reference::planet_texts(planet, m)));
            names.push_back("planet " + std::to_string(planet) + " at " + moment_name(m));
        }
    }
    expect_cases(run_program(wandrel, script).out, want, names, fields.outputs.size());
}

TEST(Wandrel, CalculateBeforeAnyPlanetButtonIsMercury) {
    const reference::Moment m = {2011, 7, 9, 12, 0, 0};
    // Field 126 is read after Calculate and is still empty: Mercury is used without being shown as
    // selected.
    ToolRun run = run_program(wandrel, type_moment(fields, m) + calculate() + "text 126\n" + print_outputs(fields));
    EXPECT_EQ(run.out, opened + "text 126 \n" + printed(fields, reference::planet_texts(1, m)) + closed);
}

TEST(Wandrel, APlanetButtonShowsItsNumberAndChangesNothingElse) {
    const reference::Moment m = {2003, 12, 31, 0, 0, 0};
    // Dumps after Calculate and after "Saturn (5)" differ in field 126 alone.
    const std::vector<std::string> lines =
        lines_of(run_program(wandrel, type_moment(fields, m) + calculate() + "dump\n" + planet_button(5) +
                                          "dump\n" + calculate() + print_outputs(fields))
                     .out);
    // That is 1 + 52 + 52 + 10 + 2 = 117 lines; the fixed offsets below rely on it.
    ASSERT_EQ(lines.size(), 1 + 52 + 52 + fields.outputs.size() + 2);
    for (size_t k = 0; k < 52; ++k) {
        const std::string& before = lines[1 + k];
        const std::string& after = lines[1 + 52 + k];
        // rfind with position 0 tests for a prefix; the trailing space keeps longer ids from
        // matching.
        if (before.rfind("control 126 ", 0) == 0) {
            EXPECT_EQ(before, "control 126 EDIT 140 63 55 13 0x50810080 \"\"");
            EXPECT_EQ(after, "control 126 EDIT 140 63 55 13 0x50810080 \"5\"");
        } else {
            // Output fields are among these lines, so they keep Mercury's figures until Calculate
            // is clicked again.
            EXPECT_EQ(after, before);
        }
    }
    std::string outputs;
    // Skips the dialog line and both dumps, 1 + 104 lines, to reach the figures from the second
    // Calculate.
    for (size_t k = 0; k < fields.outputs.size(); ++k) outputs += lines[1 + 104 + k] + "\n";
    EXPECT_EQ(outputs, printed(fields, reference::planet_texts(5, m)));
}

TEST(Wandrel, TheSelectionStaysUntilAnotherButton) {
    const reference::Moment a = {2011, 7, 9, 12, 0, 0}, b = {1985, 2, 28, 23, 59, 59};
    // The results for date a are never printed; that step shows that Neptune outlasts a
    // calculation and a new date. Planet 3 is then worked out for b, which is still in the fields.
    ToolRun run = run_program(wandrel, planet_button(7) + type_moment(fields, a) + calculate() +
                                           type_moment(fields, b) + calculate() + print_outputs(fields) +
                                           planet_button(3) + calculate() + print_outputs(fields) + "text 126\n");
    EXPECT_EQ(run.out, opened + printed(fields, reference::planet_texts(7, b)) +
                           printed(fields, reference::planet_texts(3, b)) + "text 126 3\n" + closed);
}

// Each case gets a run of its own, so no selection carries over. Enter in a date field only
// selects Venus, so the first script still has to click Calculate.
TEST(Wandrel, KeysAndStrayCommands) {
    const reference::Moment m = {2024, 4, 8, 18, 17, 0};
    const struct {
        const char* name;
        std::string script;
        std::string transcript;  // between the dialog line and the end
    } cases[] = {
        {"Enter in a date field presses the default button, Venus",
         type_moment(fields, m) + "focus 103\nkey Enter\ntext 126\n" + calculate() + print_outputs(fields),
         "text 126 2\n" + printed(fields, reference::planet_texts(2, m))},
        {"Enter on a focused button presses it", "focus 113\nkey Enter\ntext 126\n", "text 126 5\n"},
        {"Esc and stray commands do nothing", "key Esc\ncommand 1\ncommand 2\ncommand 126\ntext 126\ntext 116\n",
         "text 126 \ntext 116 \n"},
    };
    for (const auto& c : cases) {
        ToolRun run = run_program(wandrel, c.script);
        EXPECT_EQ(run.out, opened + c.transcript + closed) << c.name;
    }
}

// Typed by hand because Moment holds whole date parts and type_moment could not write these. Day
// 9.99 must give 9, which rules out rounding.
TEST(Wandrel, ReadsLeadingNumbersAndTruncatesTheDate) {
    // 2011abc reads as 2011 and 7.9 as 7; the time keeps its fractions.
    ToolRun run = run_program(wandrel, planet_button(4) +
                                           "type 103 2011abc\ntype 102 7.9\ntype 101 9.99\ntype 106 11.5\n"
                                           "type 107 29.75\ntype 108 45\n" +
                                           calculate() + print_outputs(fields));
    EXPECT_EQ(run.out, opened + printed(fields, reference::planet_texts(4, {2011, 7, 9, 11.5, 29.75, 45})) + closed);
}

}  // namespace
