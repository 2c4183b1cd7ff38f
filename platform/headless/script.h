// The headless script: one command a line, read from standard input.
#pragma once

#include <string>

namespace platform {

struct ScriptCommand {
    std::string name;  // "type", "click", ...; empty for a line to skip
    std::string rest;  // the rest of the line after one blank
};

// Splits a script line; blank lines and lines starting with '#' give an
// empty name. A trailing carriage return is dropped.
ScriptCommand parse_script_line(const std::string& line);

// Resolves the escapes \\, \t, \r and \n of script text; any other
// backslash stays as it is.
std::string unescape_script_text(const std::string& text);

// Reads a whole number from the start of `text`; the rest after one blank
// goes to `rest`. False when `text` does not start with one.
bool split_number(const std::string& text, int& number, std::string& rest);

}  // namespace platform
