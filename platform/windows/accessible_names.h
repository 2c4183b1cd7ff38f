// The suite's names of the fields (accessible_name_rule.h) for Windows' own
// accessibility, which would name an edit field by the first static text
// before it in z-order ("H" for the minutes of a right ascension, a label
// written after its field for the next field).
#pragma once

#include <windows.h>

#include <string>

namespace platform {

// Makes the edit fields of `dialog` answer an accessibility client with the
// suite's names: called as the dialog opens (WM_INITDIALOG). Nothing is
// loaded until a client asks; then a field's client object is the system's
// own with the suite's name, and the names are also given to the system as
// Dynamic Annotation, for the clients that build their own objects (UI
// Automation). Where the system refuses the annotation (Wine), nothing else
// changes.
void name_fields_for_accessibility(HWND dialog);

// The suite's name of control `control` of its dialog, as the rule gives
// it from the dialog's controls as they are placed.
std::wstring accessible_name_of(HWND control);

}  // namespace platform
