// The suite's programs, from the build's one list of them (every program
// registers itself where CMake defines it): what the tests that go over
// every program walk through.
#pragma once
#include <string>
#include <vector>

struct SuiteProgram {
    std::string target;  // the CMake target, e.g. "Horizal"
    std::string path;    // relative to Orrerix/, without ".exe": "Calculators/Horizal2"
    bool console;        // the console tool; every other program is a dialog program
    std::string script;  // a dialog program's .rc script (absolute path)
};

// Every program of the suite, in the order CMake defines them.
const std::vector<SuiteProgram>& suite_programs();

// Only the dialog programs (all but the console tool).
std::vector<SuiteProgram> dialog_programs();
