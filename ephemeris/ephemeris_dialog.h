// The dialog procedure shared by the ephemeris tools: Exit, "Set time to
// now" and Calculate, which reads the date and time group and hands the
// values to the tool.
#pragma once

#include "ephemeris/date_time.h"
#include "platform/win32.h"

namespace ephemeris {

struct EphemerisTool {
    int main_template;
    int exit_id;
    int calculate_id;
    int set_time_id;
    DateTimeFields date_time;
    // Computes and shows the results for the date and time read.
    void (*calculate)(HWND dialog, const DateTimeInput& moment);
    // Any other command identifier; may be null.
    void (*other_command)(HWND dialog, int id);
    // The fields the tool writes its results into.
    const int* result_ids;
    int result_count;
};

// WM_CLOSE and Exit end the dialog with 0; every WM_COMMAND returns TRUE,
// every other message FALSE. A Calculate whose text buffers cannot be
// allocated leaves the fields as they were.
INT_PTR ephemeris_procedure(const EphemerisTool& tool, HWND dialog, UINT message, WPARAM wparam);

template <const EphemerisTool& Tool>
INT_PTR CALLBACK ephemeris_dialog(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    return ephemeris_procedure(Tool, dialog, message, wparam);
}

// The process entry: runs the tool's main template without an owner.
template <const EphemerisTool& Tool>
int run_ephemeris_tool(HINSTANCE instance) {
    return int(DialogBoxParamA(instance, MAKEINTRESOURCEA(Tool.main_template), NULL, ephemeris_dialog<Tool>, 0));
}

}  // namespace ephemeris
