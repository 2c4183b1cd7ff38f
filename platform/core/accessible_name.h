// What screen readers are told of a control, the same for every backend:
// the caption without its mnemonic markers and the names by the classic
// rule (an edit field is named by the static text before it).
#pragma once

#include <string>

#include "platform/core/rc_script.h"
#include "platform/core/window.h"

namespace platform {

// A caption as it shows: "&&" gives "&", "&x" shows x underlined. The
// caption is read byte by byte, so it may be ANSI or UTF-8.
struct Mnemonic {
    std::string text;    // without the markers
    int underline = -1;  // byte offset in `text` of the underlined character, -1 when none
    char letter = 0;     // that character in lower case, 0 when none
};
Mnemonic parse_mnemonic(const std::string& caption);

// The control whose text names `control`: itself, or for an edit field the
// nearest static control with text before it in template order (or, when
// there is none before it, the first after it); nullptr when there is none.
HWND labelling_control(HWND control);

// The accessible name: a dialog's caption, a control's text by the rule.
std::string accessible_name(HWND window);

// The same rule on a template read from a resource script: the name of
// control `index` (template order), or of the dialog itself for -1.
std::string accessible_name(const DialogTemplate& dialog, int index);

}  // namespace platform
