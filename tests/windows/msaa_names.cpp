// A Windows accessibility client (MSAA), as a screen reader reads a dialog:
//
//   msaa_names.exe <program.exe> <caption>
//
// starts the program, waits for its dialog (class "#32770") with that
// caption, asks each edit field of it, in z-order, for its client object
// (AccessibleObjectFromWindow, OBJID_CLIENT) and prints
//
//   field <id> <role> "<name>"
//
// with the object's role number and its name in UTF-8 (`none` in place of
// the name when it has none), then closes the dialog and prints
// "exit <code>" when the program has ended. Every wait is for the window or
// the process; the deadline only stops a hung run.
#include <windows.h>
#include <oleacc.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>

namespace {

constexpr DWORD deadline_ms = 90000;
constexpr DWORD poll_ms = 10;

std::string utf8_of(const wchar_t* text) {
    int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size_t(n > 0 ? n : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], n, nullptr, nullptr);
    out.resize(n > 0 ? size_t(n - 1) : 0);
    return out;
}

struct Search {
    DWORD process;
    const char* caption;
    HWND found;
};

BOOL CALLBACK match_dialog(HWND window, LPARAM param) {
    auto* s = reinterpret_cast<Search*>(param);
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    char name[16] = {}, title[256] = {};
    GetClassNameA(window, name, sizeof name);
    GetWindowTextA(window, title, sizeof title);
    if (process == s->process && IsWindowVisible(window) && std::string(name) == "#32770" &&
        std::string(title) == s->caption) {
        s->found = window;
        return FALSE;
    }
    return TRUE;
}

// The program's shown dialog with that caption, once it is there.
HWND await_dialog(DWORD process, const char* caption) {
    Search s = {process, caption, nullptr};
    for (DWORD waited = 0; waited < deadline_ms; waited += poll_ms) {
        EnumWindows(match_dialog, reinterpret_cast<LPARAM>(&s));
        if (s.found) return s.found;
        Sleep(poll_ms);
    }
    return nullptr;
}

void print_field(HWND edit) {
    IAccessible* object = nullptr;
    HRESULT got = AccessibleObjectFromWindow(edit, DWORD(OBJID_CLIENT), __uuidof(IAccessible),
                                             reinterpret_cast<void**>(&object));
    int id = GetDlgCtrlID(edit);
    if (FAILED(got) || !object) {
        std::printf("field %d error 0x%08lx\n", id, static_cast<unsigned long>(got));
        return;
    }
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    VARIANT role;
    VariantInit(&role);
    long role_number = object->get_accRole(self, &role) == S_OK && role.vt == VT_I4 ? role.lVal : -1;
    BSTR name = nullptr;
    if (object->get_accName(self, &name) == S_OK && name)
        std::printf("field %d %ld \"%s\"\n", id, role_number, utf8_of(name).c_str());
    else
        std::printf("field %d %ld none\n", id, role_number);
    SysFreeString(name);
    object->Release();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: msaa_names <program.exe> <caption>\n");
        return 2;
    }
    _setmode(_fileno(stdout), _O_BINARY);  // lines end with LF, as on Linux
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    std::string command = std::string("\"") + argv[1] + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION program = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &program)) {
        std::fprintf(stderr, "cannot start %s\n", argv[1]);
        return 1;
    }
    HWND dialog = await_dialog(program.dwProcessId, argv[2]);
    if (!dialog) {
        std::fprintf(stderr, "no dialog \"%s\"\n", argv[2]);
        TerminateProcess(program.hProcess, 1);
        return 1;
    }
    char name[16];
    for (HWND w = GetWindow(dialog, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
        if (GetClassNameA(w, name, sizeof name) && lstrcmpiA(name, "Edit") == 0) print_field(w);
    PostMessageA(dialog, WM_CLOSE, 0, 0);
    DWORD code = 1;
    if (WaitForSingleObject(program.hProcess, deadline_ms) == WAIT_OBJECT_0) GetExitCodeProcess(program.hProcess, &code);
    std::printf("exit %lu\n", static_cast<unsigned long>(code));
    std::fflush(stdout);
    return 0;
}
