// Hostile input to the headless surface and the dialog manager: malformed
// UTF-8 and control bytes in scripts, clock dates that overflow, dialogs
// opened inside one another without end, and a template that cannot be read.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/ansi_text.h"
#include "platform/core/dialog_manager.h"
#include "platform/core/resources.h"
#include "platform/core/transcript.h"
#include "platform/core/win32_subset.h"
#include "support/headless_run.h"

namespace {

using Lines = std::vector<std::string>;

size_t count_of(const Lines& lines, const std::string& line) {
    return size_t(std::count(lines.begin(), lines.end(), line));
}

std::string repeated(const std::string& line, int times) {
    std::string text;
    for (int k = 0; k < times; ++k) text += line;
    return text;
}

TEST(ScriptText, EachMalformedSequenceBecomesOneQuestionMarkAndKeepsWhatFollows) {
    const struct {
        std::string utf8, ansi;
    } cases[] = {
        {"\xe9 12", "? 12"},                // a Latin-1 byte, not UTF-8
        {"a\xc0\x80" "b", "a?b"},          // overlong NUL
        {"\xe0\x80\xaf!", "?!"},            // overlong '/'
        {"\xe2\x88" "12", "?12"},           // truncated by digits
        {"7\xf0\x9f\x98", "7?"},            // truncated by the end
        {"\x80\xbf", "??"},                 // stray continuation bytes
        {"\xf8\x88\x80\x80\x80", "?????"},  // a lead byte no sequence uses
        {"\xed\xa0\x80.", "?."},            // a surrogate
        {"\xf4\x90\x80\x80", "?"},          // beyond U+10FFFF
        {std::string("a\0b", 3), "a?b"},    // a raw NUL
        {"1\xe2\x88\x92" "2", "1?2"},       // U+2212, not in code page 1252
        {"\xf0\x9f\x98\x80", "?"},          // outside the basic plane
        {"\xc3\xa9\xe2\x82\xac\xc5\xb8", "\xe9\x80\x9f"},  // é € Ÿ
    };
    for (const auto& c : cases) EXPECT_EQ(platform::utf8_to_ansi(c.utf8), c.ansi) << c.utf8;

    // Through a real tool: the field holds no NUL, the transcript line is whole.
    ToolRun run = run_program("Calculators/Zoomet2",
                              "type 102 \xe9 12\ntype 103 a\xc0\x80" "b\ntext 102\ntext 103\n");
    EXPECT_EQ(run.out, "dialog 100 \"Magnification\"\ntext 102 ? 12\ntext 103 a?b\nend 100 0\nexit 0\n");
}

TEST(Transcript, EveryControlByteIsEscaped) {
    for (int b = 0; b < 0x80; ++b) {
        char c = char(b);
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%02X", unsigned(b));
        std::string want = c == '\t' ? "\\t" : c == '\r' ? "\\r" : c == '\n' ? "\\n" : c == '\\' ? "\\\\"
                           : (b < 0x20 || b == 0x7F) ? hex : std::string(1, c);
        EXPECT_EQ(platform::escape_text(std::string(1, c)), want) << "byte " << b;
    }

    // Typed text, a caption read back by dump, an unknown command and an
    // unknown key: no raw ESC, BEL or DEL reaches standard output.
    ToolRun run = run_program("Calculators/Zoomet2",
                              "type 102 \x1b[31m\x07z\x7f\ntext 102\nfl\x1by\nkey \x07\n");
    EXPECT_EQ(run.out,
              "dialog 100 \"Magnification\"\n"
              "text 102 \\x1B[31m\\x07z\\x7F\n"
              "error 3: unknown command \"fl\\x1By\"\n"
              "error 4: unknown key \"\\x07\"\n"
              "end 100 0\nexit 0\n");
}

// A quoted text reads back unambiguously: the backslash doubled first, then
// the double quote escaped, control bytes named.
TEST(Transcript, QuotedTextsEscapeTheQuoteTheBackslashAndControlBytes) {
    const struct {
        std::string ansi, want;
    } cases[] = {
        {"", R"("")"},
        {R"(say "hi")", R"("say \"hi\"")"},
        {R"(C:\dir\)", R"("C:\\dir\\")"},
        {R"(\")", R"("\\\"")"},  // a backslash before a quote: both kept apart
        {"\"\"", R"("\"\"")"},
        {std::string("a\0b\x01\x1f\x7f", 6), R"("a\x00b\x01\x1F\x7F")"},
        {"tab\there\r\n", R"("tab\there\r\n")"},
        {"\xe9t\xe9", "\"\xc3\xa9t\xc3\xa9\""},  // code page 1252 shown as UTF-8, not escaped
    };
    for (const auto& c : cases) EXPECT_EQ(platform::quoted(c.ansi), c.want) << c.ansi;
}

// Wandrel's "Set time to now" (127) shows the clock's year, month, day,
// hour, minute and second.
TEST(Clock, RejectsEveryFieldThatDoesNotFitAndKeepsTheClockItHad) {
    const char* const rejected[] = {
        "4294969320-03-04 00:00:00.000", "2024-4294967299-04 00:00:00.000",
        "2024-03-4294967300 00:00:00.000", "2024-03-04 4294967296:00:00.000",
        "2024-03-04 00:4294967296:00.000", "2024-03-04 00:00:4294967296.000",
        "2024-03-04 00:00:00.4294967296", "+2024-03-04 00:00:00", "2024-03-04 00:00:00 ",
        "2023-02-29 00:00:00", "2024-04-31 00:00:00", "1600-12-31 23:59:59", "30828-01-01 00:00:00",
        "0000-01-01 00:00:00", "2024-03-04T00:00:00",
    };
    const std::string show = "click 127\ntext 103\ntext 102\ntext 101\ntext 106\ntext 107\ntext 108\n";
    const std::string shown = "text 103 2012\ntext 102 3\ntext 101 3\ntext 106 9\ntext 107 5\ntext 108 7\n";
    for (const char* date : rejected) {
        ToolRun run = run_program("Calculators/Wandrel",
                                  "clock 2012-03-03 09:05:07.900\nclock " + std::string(date) + "\n" + show);
        Lines lines = lines_of(run.out);
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[1], "error 2: clock wants YYYY-MM-DD HH:MM:SS.mmm") << date;
        EXPECT_NE(run.out.find(shown), std::string::npos) << date << "\n" << run.out;
    }

    ToolRun leap = run_program("Calculators/Wandrel", "clock 2024-02-29 23:59:59.5\n" + show);
    EXPECT_NE(leap.out.find("text 103 2024\ntext 102 2\ntext 101 29\ntext 106 23\ntext 107 59\ntext 108 59\n"),
              std::string::npos)
        << leap.out;
    EXPECT_EQ(leap.out.find("error"), std::string::npos) << leap.out;
}

// A dialog that opens itself again from its WM_INITDIALOG, on the core alone.
int depth = 0, deepest = 0;
INT_PTR innermost_result = 0;

INT_PTR CALLBACK opens_itself(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_INITDIALOG) return FALSE;
    deepest = std::max(deepest, ++depth);
    INT_PTR result = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(60), dialog, opens_itself, 0);
    if (result == -1) innermost_result = result;
    --depth;
    EndDialog(dialog, 5);
    return FALSE;
}

TEST(NestedDialogs, StopSixtyFourDeepInTheDialogManager) {
    platform::register_resource_text("nested.rc", "60 DIALOGEX 0, 0, 10, 10\nCAPTION \"Again\"\nBEGIN\nEND\n");
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(60), nullptr, opens_itself, 0), 5);
    EXPECT_EQ(deepest, 64);
    EXPECT_EQ(innermost_result, -1);
    EXPECT_EQ(platform::active_dialog(), nullptr);
}

TEST(NestedDialogs, StrayCommandsOpenNoDialogPastTheLimitAndTheRunEnds) {
    const struct {
        const char* program;
        std::string script;
        const char* opened;  // the dialog each command opens
        int commands;
    } cases[] = {
        {"Calculators/Orbitra2", repeated("command 107\n", 10000), "101", 10000},
        {"Skydeck", repeated("command 119\n", 200), "120", 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        ToolRun run = run_program(c.program, c.script);
        // The refused dialogs are error lines: the run ends with 2.
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_EQ(run.err, "");
        Lines lines = lines_of(run.out);
        std::string opened = std::string("dialog ") + c.opened + " ";
        size_t shown = size_t(std::count_if(lines.begin(), lines.end(),
                                            [&](const std::string& l) { return l.rfind(opened, 0) == 0; }));
        EXPECT_EQ(shown, 63u);  // over the main dialog
        EXPECT_EQ(count_of(lines, std::string("end ") + c.opened + " 0"), 63u);
        std::string refused = std::string(": dialog template ") + c.opened +
                              " is not opened: modal dialogs are 64 deep already";
        EXPECT_EQ(count_of(lines, "error 64" + refused), 1u);
        EXPECT_EQ(count_of(lines, "error " + std::to_string(c.commands) + refused), 1u);
        EXPECT_EQ(lines.back(), "exit 0");
    }
}

TEST(BrokenTemplate, SaysWhichTemplateTheLineAndWhyThenFails) {
    const std::string why =
        "dialog template 100 cannot be read: broken_template.rc line 11: number out of range";
    ToolRun run = run_program(BROKEN_TEMPLATE_PATH, "click 1\n");
    // The transcript keeps the program's -1; the error line makes the status 2.
    EXPECT_EQ(run.exit_code, 2);
    EXPECT_EQ(run.out, "error start: " + why + "\nexit -1\n");
    EXPECT_EQ(run.err, why + "\n");
}

}  // namespace
