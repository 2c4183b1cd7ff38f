// The suite's programs, from the build's one list of them (every program
// registers itself where CMake defines it, ORRERIX_PROGRAMS): for tests that
// go over every one of them.
#pragma once

#include <string>
#include <vector>

struct SuiteProgram {
    std::string name;       // the build target, e.g. "Zoomet2"
    std::string folder;     // its source folder, e.g. "calculators/Zoomet2"
    std::string installed;  // relative to build/Orrerix, e.g. "Calculators/Zoomet2"
    bool dialogs;           // a dialog program; false for the console tool
};

// Every program, in the order the build defines them (generated).
const std::vector<SuiteProgram>& suite_programs();

// The dialog programs alone, in the same order.
std::vector<SuiteProgram> dialog_programs();
