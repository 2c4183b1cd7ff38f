// The Wine session the Wine tests share: one X server (Xvfb) and one Wine
// prefix with a persistent wineserver, made once before the first test and
// removed after the last (`wine_prefix make` / `wine_prefix remove`, a ctest
// fixture). Each test program finds it in the build's session folder.
#pragma once

#include <string>
#include <vector>

#include "support/headless_run.h"

namespace wine {

// The Windows build's suite (<build-windows>/Orrerix) and the driver that
// works its dialogs (driver.cpp).
std::string windows_root();
std::string driver();
// A programs of the Wine tests' own, relative to <build-windows>/wine-tests.
std::string test_program(const std::string& relative);

// Makes the session, removing what an earlier, interrupted one left;
// false with the reason when it cannot be made.
bool make_session(std::string& reason);
void remove_session();
// Makes the prefix of the session, or the one `env` names (WINEPREFIX=...),
// and returns once a dialog program has started and answered in it; false
// with the reason when none does.
bool boot_prefix(const std::vector<std::string>& env, std::string& reason);
// Whether the session is there, with the reason when not.
bool session_ready(std::string& reason);

// `wine <args>` in the session, with `input` on standard input, in
// `workdir` (the current one when empty), with `env` (NAME=value) added.
ToolRun run(const std::vector<std::string>& args, const std::string& input = "",
            const std::string& workdir = "", const std::vector<std::string>& env = {});

// A Unix path as a Windows program sees it through Wine's Z: drive, or a
// path relative to the suite's folder with Windows separators.
std::string windows_path(const std::string& path);

// Ends the wineserver, and every program in it, of the prefix that `env`
// names (WINEPREFIX=...), the session's own when it names none.
void stop_server(const std::vector<std::string>& env = {});

// A fresh folder in the session for one test's files.
std::string fresh_folder();

}  // namespace wine
