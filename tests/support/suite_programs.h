// The suite's twenty programs, for tests that go over every one of them.
// Kept by hand here until the build's own list of programs reaches the tests.
#pragma once

#include <string>
#include <vector>

struct SuiteProgram {
    std::string name;       // the build target, e.g. "Zoomet2"
    std::string folder;     // its source folder, e.g. "calculators/Zoomet2"
    std::string installed;  // relative to build/Orrerix, e.g. "Calculators/Zoomet2"
    bool dialogs;           // a dialog program; false for the console tool
};

const std::vector<SuiteProgram>& suite_programs();

// The dialog programs alone, in the same order.
std::vector<SuiteProgram> dialog_programs();
