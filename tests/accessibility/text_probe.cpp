// The text probe: field 101 is read-only and shows a text set by the
// program; field 102 takes edits.
#include "platform/win32.h"

namespace {

constexpr int probe_template = 400, shown_field = 101;

INT_PTR CALLBACK probe(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        SetDlgItemTextA(dialog, shown_field, "Read only 12");
        return TRUE;
    }
    if (message == WM_CLOSE) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return int(DialogBoxParamA(instance, MAKEINTRESOURCEA(probe_template), nullptr, probe, 0));
}
