/*
 * Runs all cases of one calculator in a single process and checks the transcript. The first loop
 * turns each case into type, click and text commands; the second walks the output with one cursor,
 * at, which is never reset. Both loops must visit cases and outputs in the same order, and what
 * one case leaves in the window is still there for the next.
 */
#include "case_runner.h"

#include <gtest/gtest.h>

#include "support/headless_run.h"

namespace {

const std::string zero_message = "message \"Error\" \"Enter a number above zero.\" 0";

std::string describe(const CalculatorUnderTest& tool, const CalculatorCase& c) {
    std::string text = tool.program + " with";
    for (const std::string& t : c.typed) text += " \"" + t + "\"";
    return text;
}

}  // namespace

void check_cases(const CalculatorUnderTest& tool, const std::vector<CalculatorCase>& cases) {
    std::string script = tool.opening;
    for (const CalculatorCase& c : cases) {
        // A fatal assertion returns from this function, so a case with the wrong number of values
        // stops everything before the program starts.
        ASSERT_EQ(c.typed.size(), tool.inputs.size()) << describe(tool, c);
        ASSERT_EQ(c.shown.size(), tool.outputs.size()) << describe(tool, c);
        for (size_t k = 0; k < tool.inputs.size(); ++k)
            script += "type " + std::to_string(tool.inputs[k]) + " " + c.typed[k] + "\n";
        script += "click " + std::to_string(tool.calculate_id) + "\n";
        for (int id : tool.outputs) script += "text " + std::to_string(id) + "\n";
    }
    ToolRun run = run_program("Calculators/" + tool.program, script);
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.err, "");

    std::vector<std::string> lines = lines_of(run.out);
    size_t at = 0;
    while (at < lines.size() && lines[at].rfind("dialog ", 0) == 0) ++at;
    for (const CalculatorCase& c : cases) {
        SCOPED_TRACE(describe(tool, c));
        int messages = 0;
        while (at < lines.size() && lines[at] == zero_message) ++messages, ++at;
        // Counted before the outputs because the click precedes the text commands in the script.
        EXPECT_EQ(messages, c.messages);
        for (size_t k = 0; k < tool.outputs.size(); ++k, ++at) {
            std::string want = "text " + std::to_string(tool.outputs[k]) + " " + c.shown[k];
            ASSERT_LT(at, lines.size()) << "transcript ended early, wanted " << want;
            EXPECT_EQ(lines[at], want);
        }
    }
}
