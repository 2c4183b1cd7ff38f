#include "dialog_shell/calculator.h"

#include "dialog_shell/dialog_procedure.h"
#include "dialog_shell/field_buffers.h"
#include "dialog_shell/result_text.h"
#include "platform/result_fields.h"

namespace shell {

const char* const zero_input_text = "Enter a number above zero.";
const char* const zero_input_caption = "Error";

void show_result(HWND dialog, int id, double value, int decimals) {
    char text[result_buffer_size];
    format_result(value, decimals, text);
    SetDlgItemTextA(dialog, id, text);
}

void calculate(HWND dialog, const CalculatorTool& tool) {
    FieldBuffers fields(dialog, tool.inputs, tool.input_count);
    if (!fields.ok()) return;
    double inputs[max_inputs] = {};
    for (int k = 0; k < tool.input_count; ++k) inputs[k] = fields.number(k);

    double results[max_outputs] = {};
    tool.formula(inputs, results);
    for (int k = 0; k < tool.output_count; ++k)
        show_result(dialog, tool.outputs[k].id, results[k], tool.outputs[k].decimals);

    // The check reads the tested input's text again, after the results show.
    for (int t = 0; t < tool.tested_count; ++t)
        for (int k = 0; k < tool.input_count; ++k)
            if (tool.inputs[k] == tool.tested[t] && fields.number(k) == 0.0)
                MessageBoxA(dialog, zero_input_text, zero_input_caption, MB_OK);
}

INT_PTR calculator_procedure(const CalculatorTool& tool, HWND dialog, UINT message, WPARAM wparam,
                             LPARAM) {
    if (message == WM_INITDIALOG)
        for (int k = 0; k < tool.output_count; ++k) platform::mark_result_field(dialog, tool.outputs[k].id);
    return dialog_procedure(dialog, message, wparam, [&](int id) {
        if (id == tool.exit_id)
            EndDialog(dialog, 0);
        else if (id == tool.calculate_id)
            calculate(dialog, tool);
    });
}

}  // namespace shell
