// The probe program: OK ends with 7, Find closes the top-level window whose
// title is typed into field 101, Owned opens an owned modal dialog.
#include "platform/win32.h"

namespace {

constexpr int main_template = 300, owned_template = 301;
constexpr int title_field = 101, find_button = 201, owned_button = 202, back_button = 302;
constexpr INT_PTR ok_result = 7;

INT_PTR CALLBACK probe(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_CLOSE) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    switch (LOWORD(wparam)) {
        case IDOK: EndDialog(dialog, ok_result); break;
        case back_button: EndDialog(dialog, 0); break;
        case owned_button:
            DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(owned_template), dialog, probe, 0);
            break;
        case find_button: {
            char title[100] = {};
            GetDlgItemTextA(dialog, title_field, title, sizeof title);
            PostMessageA(FindWindowA(nullptr, title), WM_CLOSE, 0, 0);
            break;
        }
    }
    return TRUE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return int(DialogBoxParamA(instance, MAKEINTRESOURCEA(main_template), nullptr, probe, 0));
}
