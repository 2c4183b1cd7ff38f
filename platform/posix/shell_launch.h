// The shell's "open" on POSIX: programs named like "Calculators\X.exe" run
// as independent processes, other files go to the desktop's opener.
#pragma once

#include <string>

namespace platform {

// Opens `file` (relative to the working directory, '\' read as '/');
// returns one of platform/core/shell_result.h (above 32: opened).
long shell_open(const std::string& file);

}  // namespace platform
