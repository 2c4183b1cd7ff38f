// Horizal2 with its standard input and output on pipes: each key answer is
// one line, and the screen is never cleared.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "horizal_screens.h"
#include "support/headless_run.h"

namespace {

// Static initialisation sets this before gtest runs a test, and every run in the file starts this
// one program.
const std::string program = tool_path("Calculators/Horizal2");

ToolRun run_with(const std::string& input) { return run_program(program, input); }

// The worked example's numbers followed by `rest`.
std::string worked_then(const std::string& rest) { return answer_lines(worked_answers) + rest; }

TEST(HorizalPipe, WorkedExampleTranscript) {
    // "n" answers the daylight question and "q" the closing one, so one pass is shown and the
    // program ends.
    ToolRun run = run_with(worked_then("n\nq\n"));
    EXPECT_EQ(run.out, pass_text(worked_report));
    EXPECT_EQ(run.exit_code, 0);
}

TEST(HorizalPipe, EnterAtTheEndStartsAnotherPass) {
    // The empty line after the first "n" is the Enter that starts the second pass; "x" ends that
    // one.
    ToolRun run = run_with(worked_then("n\n\n") + worked_then("y\n") + "x\n");
    EXPECT_EQ(run.out, pass_text(worked_report) + pass_text(worked_report_with_dst));
    EXPECT_EQ(run.exit_code, 0);
}

TEST(HorizalPipe, OnlyLowerCaseYSelectsDaylightSaving) {
    struct Case { const char* line; bool dst; };
    // The first character alone decides: "yes" counts as y, while " y" fails on its leading space.
    const Case cases[] = {{"y", true}, {"yes", true}, {"Y", false}, {"n", false}, {"", false}, {" y", false}};
    for (const Case& c : cases) {
        ToolRun run = run_with(worked_then(std::string(c.line) + "\nq\n"));
        EXPECT_EQ(run.out, pass_text(c.dst ? worked_report_with_dst : worked_report)) << '"' << c.line << '"';
    }
}

TEST(HorizalPipe, EndOfInputAtAnyReadEndsWithStatusZero) {
    std::vector<std::string> last_shown = number_prompts;
    last_shown.push_back(key_prompt);
    last_shown.push_back(last_line);
    std::vector<std::string> answers = worked_answers;
    answers.push_back("n");
    // `given` is the number of complete answers typed, so last_shown[given] is the prompt left
    // waiting. With none given that is the year prompt; the last round gives everything but the
    // closing key.
    for (size_t given = 0; given < last_shown.size(); ++given) {
        std::vector<std::string> typed(answers.begin(), answers.begin() + given);
        ToolRun run = run_with(answer_lines(typed));
        std::vector<std::string> lines = lines_of(run.out);
        // Needed before back(), which is undefined on an empty vector.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines.back(), last_shown[given]) << given << " answers";
        EXPECT_EQ(run.exit_code, 0) << given << " answers";
    }
}

TEST(HorizalPipe, AnAnswerThatIsNoNumberIsAskedAgain) {
    // A rejected line is dropped whole: after "-x 7" the 7 is not taken as the day, and 21 answers
    // the repeated prompt.
    ToolRun run = run_with("abc\n2010\n6\n-x 7\n21\n0\n51.5\n0\nn\nq\n");
    std::string want = pass_text(worked_report);
    want.insert(want.find("Enter Month number:"), "Enter Year:\n");
    // Searched again after the first insertion, which moved the later text along.
    want.insert(want.find("Enter the day number:"), "Enter the day number:\n");
    EXPECT_EQ(run.out, want);
    EXPECT_EQ(run.exit_code, 0);
}

TEST(HorizalPipe, AnswersMayShareALine) {
    // Spaces and a tab part the numbers here, and the y left on the same line still answers the
    // daylight question.
    ToolRun run = run_with("2010 6 21\t0 51.5 0 y\nq\n");
    EXPECT_EQ(run.out, pass_text(worked_report_with_dst));
}

TEST(HorizalPipe, WindowsLineEndsReadAsTheirLines) {
    ToolRun run = run_with("2010\r\n6\r\n21\r\n0\r\n51.5\r\n0\r\nn\r\nq\r\n");
    EXPECT_EQ(run.out, pass_text(worked_report));
}

}  // namespace
