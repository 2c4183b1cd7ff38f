/* The yardstick of the Wine start-up benchmark: the smallest dialog program
   mingw-w64 makes, one template with one button and a modal loop. */
#include <windows.h>

static INT_PTR CALLBACK minimal_proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    (void)lparam;
    if (message == WM_INITDIALOG) return TRUE;
    if (message == WM_CLOSE || (message == WM_COMMAND && LOWORD(wparam) == IDOK)) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
    (void)previous;
    (void)command_line;
    (void)show;
    return (int)DialogBoxParamA(instance, MAKEINTRESOURCEA(100), NULL, minimal_proc, 0);
}
