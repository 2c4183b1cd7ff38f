// Windows' own accessibility under Wine, as a screen reader asks it: an MSAA
// client (msaa_names.cpp) takes the client object of every edit field of a
// program's dialog and reads its name and role. The names must be the
// suite's (the golden table of the layouts), not the system's rule of the
// first static text before the field in z-order, which names Wandrel's
// Month field "Day (dd):" and its RA minutes "H".
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/headless_run.h"
#include "support/source_files.h"
#include "support/suite_programs.h"
#include "wine_session.h"

namespace {

constexpr int text_role = 42;  // ROLE_SYSTEM_TEXT: the system's own object answers all but the name

// What the client must print for template "<Program>_<id>": one line per
// edit field of the golden table, in template order (which is z-order).
std::vector<std::string> wanted_fields(const std::string& where) {
    std::vector<std::string> out;
    for (const std::string& line : lines_of(source_text("tests/layouts/accessible_names.golden"))) {
        if (line.rfind(where + " ", 0) != 0) continue;
        // <where> <index> <id> <CLASS> "<name>"
        size_t id_at = line.find(' ', where.size() + 1) + 1;
        size_t class_at = line.find(' ', id_at) + 1;
        size_t name_at = line.find(' ', class_at) + 1;
        if (line.compare(class_at, name_at - class_at - 1, "EDIT") != 0) continue;
        out.push_back("field " + line.substr(id_at, class_at - id_at - 1) + " " + std::to_string(text_role) + " " +
                      line.substr(name_at));
    }
    out.push_back("exit 0");
    return out;
}

class WineNames : public ::testing::TestWithParam<SuiteProgram> {
protected:
    void SetUp() override {
        std::string reason;
        ASSERT_TRUE(wine::session_ready(reason)) << reason;
    }
};

TEST_P(WineNames, AnMsaaClientHearsTheSuitesNamesOfTheFields) {
    const SuiteProgram& program = GetParam();
    // The main dialog's template and caption, as the headless run shows them:
    // dialog <template> "<caption>"
    std::vector<std::string> opened = lines_of(run_program(tool_path(program.installed), "").out);
    ASSERT_FALSE(opened.empty()) << program.name;
    const std::string& first = opened[0];
    size_t quote = first.find('"');
    ASSERT_EQ(first.rfind("dialog ", 0), 0u) << first;
    std::string template_id = first.substr(7, quote - 8);
    std::string caption = first.substr(quote + 1, first.rfind('"') - quote - 1);

    ToolRun got = wine::run({wine::windows_path(wine::test_program("msaa_names.exe")),
                             wine::windows_path(program.installed + ".exe"), caption},
                            "", wine::windows_root());
    EXPECT_EQ(lines_of(got.out), wanted_fields(program.name + "_" + template_id)) << got.err;
}

INSTANTIATE_TEST_SUITE_P(Program, WineNames, ::testing::ValuesIn(dialog_programs()),
                         [](const ::testing::TestParamInfo<SuiteProgram>& p) { return p.param.name; });

}  // namespace
