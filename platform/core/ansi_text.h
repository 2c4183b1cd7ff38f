// The tools' texts are 8-bit ANSI in code page 1252; the world outside
// (terminals, scripts, X11) speaks UTF-8.
#pragma once

#include <string>

namespace platform {

std::string ansi_to_utf8(const std::string& ansi);
// Characters that code page 1252 lacks become '?'.
std::string utf8_to_ansi(const std::string& utf8);

}  // namespace platform
