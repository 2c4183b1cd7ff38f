// The edit fields a dialog writes its results into, told to the platform
// layer by the program as the dialog opens (WM_INITDIALOG). The browser
// pages give them to assistive technology as read-only, though they still
// take typed text as every edit field does. On Windows the fields stay as
// the templates make them, so there is nothing to tell.
#pragma once

#include "platform/win32.h"

namespace platform {

#ifdef _WIN32
inline void mark_result_field(HWND, int) {}
#else
// Marks edit field `id` of `dialog` as one of its results; an id of no edit
// field is ignored.
void mark_result_field(HWND dialog, int id);
#endif

}  // namespace platform
