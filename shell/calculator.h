// The calculator dialog shell: a tool is a table of its dialog's ids and
// formats plus its formula; the shell reads the fields, runs the formula,
// shows the results and checks the tested inputs for zero.
#pragma once

#include "platform/win32.h"

namespace shell {

constexpr int max_inputs = 3;
constexpr int max_outputs = 4;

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
    int tested[2];  // inputs checked for zero, by id, in order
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

// The process entry of a one-dialog calculator: runs its main template.
template <const CalculatorTool& Tool>
int run_calculator(HINSTANCE instance) {
    return int(DialogBoxParamA(instance, MAKEINTRESOURCEA(Tool.main_template), NULL,
                               calculator_dialog<Tool>, 0));
}

}  // namespace shell
