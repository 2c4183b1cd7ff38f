// What Horizal2 shows, written out for the program tests.
#pragma once
#include <string>
#include <vector>

// Terminal sequences that move the cursor to the top left corner and then erase the screen.
// pass_text leaves them out, so a test that expects them must add them itself.
const char clear_screen[] = "\033[H\033[2J";

// Without line ends, which pass_text adds; the empty entries are blank lines of the screen.
const std::vector<std::string> banner_lines = {
    "",
    "                                       .              ",
    "                                .      .      .       ",
    "                                  .  .- -.  .         ",
    "                               . .. |     | .. .      ",
    "                ~^~^~^~^~^~^~^~^~^~^~^~^~^~^~^~^~^~^~^~^~^~^~^~",
    "                Sunrise/Sunset calculator by Tovanel.",
    "",
    "",
};

// In the order asked. Entry i belongs to entry i of worked_answers and of the echoes.
const std::vector<std::string> number_prompts = {
    "Enter Year:",
    "Enter Month number:",
    "Enter the day number:",
    "Enter decimal longitude (West = negative):",
    "Enter decimal latitude (North = positive):",
    "Enter time offset from UT (include +/-):",
};

// Kept apart from the number prompts because no echo follows it in pass_text.
const char key_prompt[] = "Daylight saving time? <y/n>";
const char last_line[] = "start again, or any other key to exit.";

// 2010-06-21 at longitude 0, latitude 51.5, offset 0.
const std::vector<std::string> worked_answers = {"2010", "6", "21", "0", "51.5", "0"};
// Must stay above the daylight saving version, which copies its entries 2 to 5 when it is
// initialized.
const std::vector<std::string> worked_report = {
    "The Sun will rise at approx. 03:42 UT - this is 03:42 in local time.",
    "The Sun will set at approx. 20:20 UT - this is 20:20 in local time.",
    "The Sun's RA at sunrise will be approx. 5h58m3s",
    "The Sun's RA at sunset will be approx. 6h0m7s",
    "The Sun's Dec at sunrise will be approx. 23d 26'28''",
    "The Sun's Dec at sunset will be approx. 23d 26'31''",
    "Solar noon occurs at approx. 12:01 UT - this is 12:01 in local time.",
};
// The same with daylight saving time.
const std::vector<std::string> worked_report_with_dst = {
    "The Sun will rise at approx. 03:42 UT - this is 04:42 in local time.",
    "The Sun will set at approx. 20:20 UT - this is 21:20 in local time.",
    worked_report[2],
    worked_report[3],
    worked_report[4],
    worked_report[5],
    "Solar noon occurs at approx. 12:01 UT - this is 13:01 in local time.",
};

// The text of one pass up to the final question. `echoes` holds the answers
// as a terminal echoes them below their prompts (empty through a pipe).
inline std::string pass_text(const std::vector<std::string>& report,
                             const std::vector<std::string>& echoes = {}) {
    std::string text;
    for (const std::string& line : banner_lines) text += line + "\n";
    for (size_t i = 0; i < number_prompts.size(); ++i) {
        text += number_prompts[i] + "\n";
        // The bounds check lets echoes be empty or shorter than the prompts; prompts without an
        // echo simply follow one another.
        if (i < echoes.size()) text += echoes[i] + "\n";
    }
    // The first line end closes the prompt, the other three make blank lines before the report.
    text += std::string(key_prompt) + "\n\n\n\n";
    for (const std::string& line : report) text += line + "\n";
    text += "\nDST was added if you selected the option. Press enter to\n";
    return text + last_line + "\n";
}

// The answers as lines of input.
inline std::string answer_lines(const std::vector<std::string>& answers) {
    // Every answer gets a line end, including the last. worked_answers has no reply to the
    // daylight saving question, so that has to be supplied separately.
    std::string text;
    for (const std::string& a : answers) text += a + "\n";
    return text;
}
