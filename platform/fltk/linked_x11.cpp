// With the X libraries linked into the program, their requests to load the
// shared ones (FLTK's XRandR, Xlib's Xcursor) are answered by the program
// itself, which exports those functions: loading the shared libraries would
// bring a second, shared copy of Xlib into the process.
#include <dlfcn.h>

#include <cstring>

extern "C" void* __real_dlopen(const char* file, int mode);

extern "C" void* __wrap_dlopen(const char* file, int mode) {
    static const char* const linked[] = {"libXrandr.so", "libXcursor.so"};
    if (file)
        for (const char* name : linked)
            if (std::strncmp(file, name, std::strlen(name)) == 0) return __real_dlopen(nullptr, mode);
    return __real_dlopen(file, mode);
}
