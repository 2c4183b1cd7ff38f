// Runs a real executable of the installed suite with a script on its standard
// input and collects what it prints, for transcript tests.
#pragma once
#include <string>
#include <vector>

struct ToolRun {
    std::string out;   // standard output: the transcript
    std::string err;   // standard error
    int exit_code = -1;  // exit status, or 128 + signal number
};

// Absolute path of a program of the installed suite, given relative to
// build/Orrerix, e.g. "Calculators/Zoomet2".
std::string tool_path(const std::string& relative);

// Runs `program` (absolute, or relative to build/Orrerix) with `input` on
// standard input. `env` holds NAME=value entries that replace inherited ones
// ("NAME" alone removes one); ORRERIX_PLATFORM is headless unless `env` says
// otherwise. `workdir` empty means the current one.
ToolRun run_program(const std::string& program, const std::string& input,
                    const std::vector<std::string>& env = {},
                    const std::string& workdir = "",
                    const std::vector<std::string>& args = {});

// The transcript lines of a run, without their line ends.
std::vector<std::string> lines_of(const std::string& text);
