// Runs a calculator's cases through the real program headless: for each case
// the inputs are typed, Calculate is pressed and every output is read back,
// all in one script; the transcript is then checked case by case.
#pragma once

#include <string>
#include <vector>

struct CalculatorUnderTest {
    std::string program;      // relative to build/Orrerix, e.g. "Calculators/Spanzo2"
    int calculate_id;
    std::vector<int> inputs;  // fields typed, in this order
    std::vector<int> outputs; // fields read back, in this order
    std::string opening = ""; // script lines that reach the calculating dialog
};

struct CalculatorCase {
    std::vector<std::string> typed;  // one text per input field
    std::vector<std::string> shown;  // one text per output field
    int messages;                    // zero-input messages the press opens
};

// Runs every case in one process and reports each mismatch with its case.
void check_cases(const CalculatorUnderTest& tool, const std::vector<CalculatorCase>& cases);
