// The window records of the dialog manager: dialogs, their controls, and
// stand-ins for other programs' top-level windows.
#pragma once

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/control_index.h"
#include "platform/core/rc_script.h"
#include "platform/core/win32_subset.h"

enum class WindowKind { dialog, control, foreign };
// The control classes the dialog manager knows by name; other classes are
// kept by name only.
enum class ControlClass { other, button, edit, static_text };

struct HWND__ {
    WindowKind kind = WindowKind::dialog;
    HWND parent = nullptr;  // the dialog a control belongs to
    HWND owner = nullptr;   // the dialog that owns a dialog
    int id = 0;             // control id, or the dialog's template id
    std::string class_name; // upper case: STATIC, EDIT, BUTTON
    ControlClass control_class = ControlClass::other;  // of class_name
    uint32_t style = 0, ex_style = 0;
    int x = 0, y = 0, width = 0, height = 0;  // dialog units
    std::string text;
    // An edit field's whole text is selected (the focus came to it; typing
    // ends that), so a typed character replaces it.
    bool text_selected = false;
    // An edit field the program writes its results into (result_fields.h).
    bool result_field = false;
    bool enabled = true;
    bool visible = false;

    // dialogs
    const platform::DialogTemplate* dialog_template = nullptr;
    DLGPROC procedure = nullptr;
    std::vector<std::unique_ptr<HWND__>> controls;
    platform::ControlIndex control_by_id;  // the first control with each id
    HWND focus = nullptr;
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;

    // other programs' windows, found by title
    unsigned long foreign_id = 0;

    void* backend_data = nullptr;  // the backend's widgets for this window
};

namespace platform {

// Titles of top-level windows compare ignoring letter case.
inline bool equal_ignoring_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t k = 0; k < a.size(); ++k)
        if (std::tolower(static_cast<unsigned char>(a[k])) != std::tolower(static_cast<unsigned char>(b[k])))
            return false;
    return true;
}

inline bool is_push_button(HWND w) {
    uint32_t type = w->style & BS_TYPEMASK;
    return w->kind == WindowKind::control && w->control_class == ControlClass::button &&
           (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}
inline bool is_group_box(HWND w) {
    return w->kind == WindowKind::control && w->control_class == ControlClass::button &&
           (w->style & BS_TYPEMASK) == BS_GROUPBOX;
}
inline bool is_edit(HWND w) { return w->kind == WindowKind::control && w->control_class == ControlClass::edit; }
inline bool is_static(HWND w) {
    return w->kind == WindowKind::control && w->control_class == ControlClass::static_text;
}

}  // namespace platform
