// The Moon tool run headless, its texts compared with a second working of
// the formulas.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "reference_ephemeris.h"
#include "support/headless_run.h"
#include "tool_script.h"

namespace {

const char* const moon = "Calculators/Moon";
const std::string opened = "dialog 101 \"Moon data\"\n";
const std::string closed = "end 101 0\nexit 0\n";
const ToolFields fields = {1010, 1011, 1012, 1013, 1021, 1015, {1023, 1025, 1032, 1030, 1031, 1033, 1018, 1020}};
const std::string calculate = "click 1016\n";

TEST(Moon, ManyDatesMatchTheReference) {
    const reference::Moment dates[] = {
        {2000, 1, 6, 18, 14, 0},  {2000, 1, 21, 4, 40, 0}, {2011, 7, 9, 12, 0, 0},  {1999, 12, 31, 0, 0, 0},
        {1950, 3, 21, 6, 30, 15.5}, {2055, 11, 2, 7.25, 90, 0}, {1901, 6, 15, 18, 0, 0}, {2024, 4, 8, 18, 17, 0},
        {2100, 1, 1, -6, 0, 3600}, {1987, 2, 29, 3, 3, 3},  {2037, 13, 40, 0, 0, 0},
    };
    std::string script;
    std::vector<std::string> want, names;
    for (const reference::Moment& m : dates) {
        script += type_moment(fields, m) + calculate + print_outputs(fields);
        want.push_back(printed(fields, reference::moon_texts(m)));
        names.push_back(moment_name(m));
    }
    expect_cases(run_program(moon, script).out, want, names, fields.outputs.size());
}

TEST(Moon, NewMoonIsDarkAndFullMoonIsLit) {
    ToolRun run = run_program(moon, type_moment(fields, {2000, 1, 6, 18, 14, 0}) + calculate + "text 1018\n" +
                                        type_moment(fields, {2000, 1, 21, 4, 40, 0}) + calculate + "text 1018\n");
    EXPECT_EQ(run.out, opened + "text 1018 0\ntext 1018 100\n" + closed);
}

TEST(Moon, WithoutADefaultButtonEnterInAFieldAndEscDoNothing) {
    ToolRun keys = run_program(moon, "type 1010 2000\nfocus 1010\nkey Enter\nkey Esc\ncommand 1\ntext 1018\n");
    EXPECT_EQ(keys.out, opened + "text 1018 \n" + closed);
}

}  // namespace
