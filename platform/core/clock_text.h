// A fixed clock's text, read the same way wherever a test fixes the clock
// (the headless script's clock command, the web page's ?clock=).
#pragma once

#include <string>

#include "platform/core/win32_subset.h"

namespace platform {

// "YYYY-MM-DD HH:MM:SS" with an optional fraction of a second ".m", ".mm"
// or ".mmm", as UTC; false unless the date exists and the year fits a
// SYSTEMTIME's range (1601 to 30827).
bool parse_clock_text(const std::string& text, SYSTEMTIME& st);

}  // namespace platform
