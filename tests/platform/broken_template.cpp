// Opens template 100 of its broken script, as every tool opens its own.
#include "platform/win32.h"

namespace {

INT_PTR CALLBACK procedure(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message != WM_CLOSE) return FALSE;
    EndDialog(dialog, 0);
    return TRUE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return int(DialogBoxParamA(instance, MAKEINTRESOURCEA(100), nullptr, procedure, 0));
}
