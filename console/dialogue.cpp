#include "console/dialogue.h"

#include <string>

#include "console/console_stream.h"
#include "console/report.h"
#include "console/sunrise.h"
#include "platform/console/console_keys.h"

namespace horizal {

namespace {

constexpr int key_yes = 'y';  // only the lower-case letter selects daylight saving

// One banner line: blanks, a drawing, blanks.
struct BannerLine {
    int lead;
    const char* text;
    int trail;
};

constexpr char horizon[] = "~^~^~^~^~^~^~^~^~^~^~^~^~^~^~^~^~^~^~^~^~^~^~^~";
static_assert(sizeof horizon - 1 == 47, "23 waves and one more");

constexpr BannerLine banner[] = {
    {39, ".", 14},
    {32, ".      .      .", 7},
    {34, ".  .- -.  .", 9},
    {31, ". .. |     | .. .", 6},
    {16, horizon, 0},
    {16, "Sunrise/Sunset calculator by Tovanel.", 0},
};

void write_banner() {
    io::put_line("");
    for (const BannerLine& b : banner) io::put_line(std::string(b.lead, ' ') + b.text + std::string(b.trail, ' '));
}

// Writes the prompt and reads one number into value. An answer that does not
// begin with a number is dropped with the rest of its line and the prompt is
// asked again. False at the end of input.
template <typename Number>
bool ask_number(const char* prompt, Number& value) {
    for (;;) {
        io::put_line(prompt);
        if (io::read_number(value)) return true;
        if (io::ended()) return false;
        io::drop_line();
    }
}

// A key answer from a line of standard input: its first character, Enter for
// an empty line. After a number, a blank rest of the number's line is skipped
// first, and a rest that is not blank is the answer's line.
int read_key_line(bool after_number) {
    if (after_number) {
        while (io::peek() == ' ' || io::peek() == '\t' || io::peek() == '\r') io::take();
        if (io::peek() == '\n') io::take();
    }
    std::string line;
    if (!io::get_line(line)) return platform::key_end_of_input;
    return line.empty() ? platform::key_enter : static_cast<unsigned char>(line[0]);
}

int read_key(bool after_number) {
    return platform::console_has_keys() ? platform::console_read_key() : read_key_line(after_number);
}

// One pass from the cleared screen to the final key; true to start again.
bool run_pass() {
    platform::console_clear();
    write_banner();
    io::put_line("");
    io::put_line("");

    SunriseInput in;
    if (!ask_number("Enter Year:", in.year) || !ask_number("Enter Month number:", in.month)
        || !ask_number("Enter the day number:", in.day)
        || !ask_number("Enter decimal longitude (West = negative):", in.longitude)
        || !ask_number("Enter decimal latitude (North = positive):", in.latitude)
        || !ask_number("Enter time offset from UT (include +/-):", in.offset))
        return false;

    io::put_line("Daylight saving time? <y/n>");
    int key = read_key(true);
    if (key == platform::key_end_of_input) return false;
    in.dst = key == key_yes ? 1 : 0;

    for (int k = 0; k < 3; ++k) io::put_line("");
    for (const std::string& line : report_lines(compute_sunrise(in))) io::put_line(line);
    io::put_line("");
    io::put_line("DST was added if you selected the option. Press enter to");
    io::put_line("start again, or any other key to exit.");
    return read_key(false) == platform::key_enter;
}

}  // namespace

void run_dialogue() {
    while (run_pass()) {
    }
}

}  // namespace horizal
