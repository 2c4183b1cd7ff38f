// The one header the tools include for the window system. On Windows it is
// the real <windows.h>; elsewhere the suite's own Win32 subset, which declares
// only what the tools use and implements it on POSIX.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <shellapi.h>
#else
#include "platform/core/win32_subset.h"
#endif
