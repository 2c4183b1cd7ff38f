// The calculator dialog shell: a tool is a table of its dialog's ids and
// formats plus its formula; the shell reads the fields, runs the formula,
// shows the results and checks the tested inputs for zero.
#pragma once

#include "platform/win32.h"

namespace shell {

constexpr int max_inputs = 3;
constexpr int max_outputs = 4;
constexpr int max_tested = 2;

struct ResultField {
    int id;        // the output edit field
    int decimals;  // fixed decimals of its text
};

struct CalculatorTool {
    int main_template;
    int calculate_id;
    int exit_id;
    int inputs[max_inputs];  // in reading order
    int input_count;
    ResultField outputs[max_outputs];  // in the order they are set
    int output_count;
    int tested[max_tested];  // inputs checked for zero, by id, in order
    int tested_count;
    // Results from the converted inputs, in the order of `outputs`.
    void (*formula)(const double* inputs, double* results);
};

// The message of the zero-input check.
extern const char* const zero_input_text;
extern const char* const zero_input_caption;

// The Calculate flow: read every input, run the formula, show every result,
// then the zero-input check of each tested input. A buffer that cannot be
// allocated skips the calculation and leaves the fields as they were.
void calculate(HWND dialog, const CalculatorTool& tool);

// Shows `value` with `decimals` fixed decimals in field `id`.
void show_result(HWND dialog, int id, double value, int decimals);

// The dialog procedure of a one-dialog calculator.
INT_PTR calculator_procedure(const CalculatorTool& tool, HWND dialog, UINT message, WPARAM wparam,
                             LPARAM lparam);

template <const CalculatorTool& Tool>
INT_PTR CALLBACK calculator_dialog(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    return calculator_procedure(Tool, dialog, message, wparam, lparam);
}

// Whether a tool's counts agree with its lists: each count within its list,
// an id for every counted entry and none after.
constexpr bool counts_agree(const int* ids, int size, int count) {
    if (count < 0 || count > size) return false;
    for (int k = 0; k < size; ++k)
        if ((ids[k] != 0) != (k < count)) return false;
    return true;
}

constexpr bool table_agrees(const CalculatorTool& tool) {
    int output_ids[max_outputs] = {};
    for (int k = 0; k < max_outputs; ++k) output_ids[k] = tool.outputs[k].id;
    return counts_agree(tool.inputs, max_inputs, tool.input_count) &&
           counts_agree(output_ids, max_outputs, tool.output_count) &&
           counts_agree(tool.tested, max_tested, tool.tested_count);
}

// The process entry of a one-dialog calculator: runs its main template.
template <const CalculatorTool& Tool>
int run_calculator(HINSTANCE instance) {
    static_assert(table_agrees(Tool), "a count of the tool's table disagrees with its list");
    return int(DialogBoxParamA(instance, MAKEINTRESOURCEA(Tool.main_template), NULL,
                               calculator_dialog<Tool>, 0));
}

}  // namespace shell
