// What screen readers are told of a control, the same for every backend:
// the caption without its mnemonic markers, and for an edit field the name
// a sighted user reads beside it, by the layout rule of
// accessible_name_rule.h.
#pragma once

#include <string>
#include <vector>

#include "platform/core/accessible_name_rule.h"
#include "platform/core/rc_script.h"
#include "platform/core/window.h"

namespace platform {

// The controls whose texts name `control`, in reading order: for an edit
// field its caption's statics then its units (empty when none); any other
// control names itself.
std::vector<HWND> labelling_controls(HWND control);

// The first of them: the control a field is labelled by (itself for any
// other control); nullptr when there is none.
HWND labelling_control(HWND control);

// The accessible name: a dialog's caption, a control's by the rule.
std::string accessible_name(HWND window);

// The same rule on a template read from a resource script: the name of
// control `index` (template order), or of the dialog itself for -1.
std::string accessible_name(const DialogTemplate& dialog, int index);

}  // namespace platform
