// The tools' texts are 8-bit ANSI in code page 1252; the world outside
// (terminals, scripts, X11) speaks UTF-8.
#pragma once

#include <string>

namespace platform {

std::string ansi_to_utf8(const std::string& ansi);
// Characters that code page 1252 lacks become '?', and so does each
// malformed UTF-8 sequence and NUL: the result holds no NUL byte.
std::string utf8_to_ansi(const std::string& utf8);

}  // namespace platform
