// Horizal2 on a pseudo-terminal with real keys: single keys without echo and
// without Enter, typed-ahead text, and the cleared screen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "horizal_screens.h"
#include "pty_run.h"
#include "support/headless_run.h"

namespace {

const std::string kProgram = tool_path("Calculators/Horizal2");

// Types each answer on the line below its prompt, as a user does.
void answer_prompts(PtyRun& run, const std::vector<std::string>& answers) {
    for (size_t i = 0; i < answers.size(); ++i) {
        ASSERT_TRUE(pty_expect(run, kNumberPrompts[i])) << run.shown;
        pty_type(run, answers[i] + "\n");
    }
}

// Waits for a single-key read and presses `keys`.
void press(PtyRun& run, const std::string& keys) {
    ASSERT_TRUE(pty_wait_for_key_read(run)) << run.shown;
    pty_type(run, keys);
}

// Starts the program and answers the worked example, pressing `key` at the
// daylight-saving question.
PtyRun start_worked_example(const std::string& key) {
    PtyRun run = pty_start(kProgram);
    answer_prompts(run, kWorkedAnswers);
    press(run, key);
    return run;
}

// The keys are read without echo. An arrow key sends a sequence: its first
// code answers no and the rest answers the final question at once.
TEST(HorizalTerminal, SingleKeysAnswerTheQuestions) {
    struct Case { const char* dst_key; const char* end_key; const std::vector<std::string>& report; };
    const Case cases[] = {
        {"n", "q", kWorkedReport},
        {"Y", "\x1b", kWorkedReport},
        {"y", " ", kWorkedReportWithDst},
        {"\x1b[A", "", kWorkedReport},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dst_key);
        PtyRun run = start_worked_example(c.dst_key);
        if (*c.end_key) {
            EXPECT_TRUE(pty_expect(run, kLastLine)) << run.shown;
            press(run, c.end_key);
        }
        EXPECT_EQ(pty_finish(run), 0);
        EXPECT_EQ(run.shown, kClearScreen + pass_text(c.report, kWorkedAnswers));
    }
}

TEST(HorizalTerminal, EnterTypedAfterTheKeyStartsAgain) {
    PtyRun run = start_worked_example("y\r");
    ASSERT_TRUE(pty_expect(run, kClearScreen + ("\n" + kBannerLines[1]))) << run.shown;
    ASSERT_TRUE(pty_expect(run, kNumberPrompts[0])) << run.shown;
    pty_type(run, "\x04");  // end of input at the year prompt
    EXPECT_EQ(pty_finish(run), 0);
    EXPECT_EQ(run.shown.substr(0, run.shown.find(kClearScreen, 1)),
              kClearScreen + pass_text(kWorkedReportWithDst, kWorkedAnswers));
}

TEST(HorizalTerminal, NonNumberIsAskedAgainAndTypedAheadNumbersAnswerLaterPrompts) {
    PtyRun run = pty_start(kProgram);
    ASSERT_TRUE(pty_expect(run, kNumberPrompts[0]));
    pty_type(run, "abc\n");
    ASSERT_TRUE(pty_expect(run, "abc\n" + std::string(kNumberPrompts[0]) + "\n")) << run.shown;
    pty_type(run, "2010 6 21\n");
    ASSERT_TRUE(pty_expect(run, std::string(kNumberPrompts[1]) + "\n" + kNumberPrompts[2] + "\n"
                                    + kNumberPrompts[3] + "\n"))
        << run.shown;
    pty_type(run, "0\n51.5\n0 junk\n");
    press(run, "n");
    ASSERT_TRUE(pty_expect(run, kWorkedReport[6])) << run.shown;
    press(run, "\r");
    // The rest of the offset's line is no year: the year is asked again.
    ASSERT_TRUE(pty_expect(run, std::string(kNumberPrompts[0]) + "\n" + kNumberPrompts[0] + "\n"))
        << run.shown;
    pty_type(run, "\x04");
    EXPECT_EQ(pty_finish(run), 0);
}

}  // namespace
