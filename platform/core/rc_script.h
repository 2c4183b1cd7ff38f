// Reader of the resource scripts (.rc) that hold the tools' dialog templates:
// the DIALOGEX form with numeric styles and CONTROL statements, which windres
// reads as well, and the manifest line "1 24 "<file>"".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct ControlTemplate {
    std::string text;
    int id = 0;
    std::string class_name;  // as written: "STATIC", "EDIT", "BUTTON"
    uint32_t style = 0;
    int x = 0, y = 0, width = 0, height = 0;  // dialog units
    uint32_t ex_style = 0;
    uint32_t help_id = 0;
};

struct DialogTemplate {
    int id = 0;
    int x = 0, y = 0, width = 0, height = 0;  // dialog units
    uint32_t style = 0;
    uint32_t ex_style = 0;
    std::string caption;
    int language = 0, sublanguage = 0;
    int code_page = 0;  // from #pragma code_page, 0 when not given
    int font_size = 0;
    std::string font_face;
    int font_weight = 0, font_italic = 0, font_charset = 0;
    std::vector<ControlTemplate> controls;
};

struct ResourceScript {
    std::vector<DialogTemplate> dialogs;
    std::string manifest_file;  // the file named by resource 1 of type 24, if any
};

// Parses a resource script. On failure returns false and sets `error` to
// "line <n>: <reason>".
bool parse_rc(const std::string& text, ResourceScript& script, std::string& error);

}  // namespace platform
