// Key and focus navigation of the dialog manager: which control takes the
// focus, and the classic translation of keys (Enter, Escape, Tab, arrows,
// Alt+letter) into focus moves and commands.
#pragma once

#include "platform/core/window.h"

namespace platform {

enum class Key { enter, escape, tab, shift_tab, space, alt_letter, up, down, left, right };

// Whether `w` can take the keyboard focus (an enabled, visible edit field
// or push button).
bool can_focus(HWND w);
bool set_focus(HWND control);                  // false if it cannot take focus
// The first control of the dialog with WS_TABSTOP that can take the focus.
HWND first_tab_stop(HWND dialog);

// User input, from a backend.
void click(HWND control);                      // mouse press and release
void key(HWND dialog, Key key, char letter = 0);

}  // namespace platform
