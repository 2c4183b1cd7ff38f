// A resource script read when the program is built, as constant data: the
// browser's build carries its dialogs so, and neither carries nor runs the
// script reader at start. The build writes the data as a C++ source
// (built_script_source, run by platform/web/template_tables.cpp); the
// program registers it (resources.h) and gets the templates back from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/core/rc_script.h"

namespace platform {

struct BuiltControl {
    const char* text;
    int id;
    const char* class_name;
    uint32_t style;
    int x, y, width, height;
    uint32_t ex_style, help_id;
};

struct BuiltDialog {
    int id;
    int x, y, width, height;
    uint32_t style, ex_style;
    const char* caption;
    int language, sublanguage, code_page, font_size;
    const char* font_face;
    int font_weight, font_italic, font_charset;
    const BuiltControl* controls;
    size_t control_count;
};

struct BuiltScript {
    const char* name;  // the script's file name, e.g. "Zoomet2.rc"
    const BuiltDialog* dialogs;
    size_t dialog_count;
    const char* manifest_file;
    const char* error;  // why the script does not parse ("line <n>: ..."), or null
};

// The C++ source of a script (`script` null when it does not parse, with
// the reason in `error`): constant tables and their registration.
std::string built_script_source(const std::string& name, const ResourceScript* script, const std::string& error);

// The templates of a script that parsed.
ResourceScript script_from_built(const BuiltScript& built);

}  // namespace platform
