// ShellExecuteA bound at its first call rather than when the program loads.
// A call through windows.h's declaration reads the function's address from
// the pointer __imp_ShellExecuteA, which the import library would fill from
// shell32.dll at load time; defined here, it starts at a function that loads
// shell32 then, puts the real address in its place and passes the call on.
// Under Wine, shell32 and the libraries it brings in cost the launcher more
// of its start-up than its whole dialog of buttons; it is needed only once a
// button starts something, or a downloader shows its image.
#include <windows.h>
#include <shellapi.h>

#include "platform/windows/system_library.h"

namespace {

using ShellExecuteFunction = decltype(&ShellExecuteA);

HINSTANCE WINAPI shell_execute_first_call(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                                          LPCSTR directory, INT show);

}  // namespace

extern "C" {
ShellExecuteFunction __imp_ShellExecuteA = shell_execute_first_call;
}

namespace {

HINSTANCE WINAPI shell_execute_first_call(HWND window, LPCSTR verb, LPCSTR file, LPCSTR parameters,
                                          LPCSTR directory, INT show) {
    HMODULE shell = platform::system_library("shell32.dll");
    FARPROC found = shell ? GetProcAddress(shell, "ShellExecuteA") : nullptr;
    // Without the library the call fails as ShellExecuteA says it: a value
    // of 32 or less.
    if (!found) return reinterpret_cast<HINSTANCE>(static_cast<INT_PTR>(SE_ERR_DLLNOTFOUND));
    __imp_ShellExecuteA = reinterpret_cast<ShellExecuteFunction>(reinterpret_cast<void (*)()>(found));
    return __imp_ShellExecuteA(window, verb, file, parameters, directory, show);
}

}  // namespace
