// System libraries loaded at their first use, from the system folder only:
// a library of the same name in the program's folder or the working
// directory is never taken instead.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstring>

namespace platform {

// The library `name` from the system folder; null when it cannot be
// loaded. A Windows 7 without the update that brought the flag refuses it;
// there the library is loaded by name.
inline HMODULE system_library(const char* name) {
    HMODULE module = LoadLibraryExA(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!module && GetLastError() == ERROR_INVALID_PARAMETER) module = LoadLibraryA(name);
    return module;
}

// A function to resolve: its name, and the pointer its address goes into.
struct SystemSymbol {
    const char* name;
    void* slot;
};

// Resolves `symbols` from the system library `library`; false when the
// library or a name is missing.
inline bool resolve_system_symbols(const char* library, const SystemSymbol* symbols, size_t count) {
    HMODULE module = system_library(library);
    if (!module) return false;
    for (size_t k = 0; k < count; ++k) {
        FARPROC address = GetProcAddress(module, symbols[k].name);
        if (!address) return false;
        std::memcpy(symbols[k].slot, &address, sizeof address);
    }
    return true;
}

}  // namespace platform
