/* The yardstick of the Wine start-up benchmark: the smallest dialog program
   mingw-w64 makes, a template and a modal loop. Built with its own template
   of one button (id 100), or with a program's resource script, whose dialog
   MINIMAL_DIALOG_ID names. */
#include <stdlib.h>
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
    char id[16] = "";
    GetEnvironmentVariableA("MINIMAL_DIALOG_ID", id, sizeof id);
    WORD dialog = id[0] ? (WORD)atoi(id) : 100;
    return (int)DialogBoxParamA(instance, MAKEINTRESOURCEA(dialog), NULL, minimal_proc, 0);
}
