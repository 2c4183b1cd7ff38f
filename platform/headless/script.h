// The headless script: one command a line, read from standard input.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Views into the line it was split from, valid as long as that line.
struct ScriptCommand {
    std::string_view name;  // "type", "click", ...; empty for a line to skip
    std::string_view rest;  // the rest of the line after one blank
};

// Splits a script line; blank lines and lines starting with '#' give an
// empty name. A trailing carriage return is dropped.
ScriptCommand parse_script_line(std::string_view line);

// Resolves the escapes \\, \t, \r and \n of script text; any other
// backslash stays as it is.
std::string unescape_script_text(std::string_view text);

// Reads a whole number from the start of `text`; the rest after one blank
// goes to `rest` (a view into `text`). False when `text` does not start
// with one.
bool split_number(std::string_view text, int& number, std::string_view& rest);

}  // namespace platform
