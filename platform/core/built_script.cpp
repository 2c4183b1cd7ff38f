#include "platform/core/built_script.h"

#include <cstdio>

namespace platform {
namespace {

// A C++ string literal of the script's 8-bit text: octal escapes of three
// digits, so no following character can extend one.
std::string literal(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += char(c);
        } else if (c >= 0x20 && c < 0x7F && c != '?') {
            out += char(c);
        } else {
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\%03o", c);
            out += escape;
        }
    }
    return out + "\"";
}

std::string number(long long v) { return std::to_string(v); }

}  // namespace

std::string built_script_source(const std::string& name, const ResourceScript* script, const std::string& error) {
    std::string out = "// Generated from " + name + " when the program was built; do not edit.\n"
                      "#include \"platform/core/resources.h\"\n\nnamespace {\n";
    std::string dialogs;
    if (script) {
        for (size_t d = 0; d < script->dialogs.size(); ++d) {
            const DialogTemplate& t = script->dialogs[d];
            std::string controls = "controls" + number(long(d));
            out += "const platform::BuiltControl " + controls + "[] = {\n";
            for (const ControlTemplate& c : t.controls)
                out += "    {" + literal(c.text) + ", " + number(c.id) + ", " + literal(c.class_name) + ", " +
                       number(c.style) + "u, " + number(c.x) + ", " + number(c.y) + ", " + number(c.width) + ", " +
                       number(c.height) + ", " + number(c.ex_style) + "u, " + number(c.help_id) + "u},\n";
            // An array holds one element at least.
            if (t.controls.empty()) out += "    {\"\", 0, \"\", 0u, 0, 0, 0, 0, 0u, 0u},\n";
            out += "};\n";
            dialogs += "    {" + number(t.id) + ", " + number(t.x) + ", " + number(t.y) + ", " + number(t.width) +
                       ", " + number(t.height) + ", " + number(t.style) + "u, " + number(t.ex_style) + "u, " +
                       literal(t.caption) + ", " + number(t.language) + ", " + number(t.sublanguage) + ", " +
                       number(t.code_page) + ", " + number(t.font_size) + ", " + literal(t.font_face) + ", " +
                       number(t.font_weight) + ", " + number(t.font_italic) + ", " + number(t.font_charset) + ", " +
                       controls + ", " + number(long(t.controls.size())) + "},\n";
        }
    }
    if (dialogs.empty()) dialogs = "    {0, 0, 0, 0, 0, 0u, 0u, \"\", 0, 0, 0, 0, \"\", 0, 0, 0, nullptr, 0},\n";
    size_t count = script ? script->dialogs.size() : 0;
    out += "const platform::BuiltDialog dialogs[] = {\n" + dialogs + "};\n";
    out += "const platform::BuiltScript script = {" + literal(name) + ", dialogs, " + number(long(count)) + ", " +
           literal(script ? script->manifest_file : "") + ", " + (script ? std::string("nullptr") : literal(error)) +
           "};\nconst bool registered = platform::register_built_script(script);\n";
    return out + "}  // namespace\n";
}

ResourceScript script_from_built(const BuiltScript& built) {
    ResourceScript script;
    script.manifest_file = built.manifest_file;
    for (size_t d = 0; d < built.dialog_count; ++d) {
        const BuiltDialog& b = built.dialogs[d];
        DialogTemplate t;
        t.id = b.id;
        t.x = b.x, t.y = b.y, t.width = b.width, t.height = b.height;
        t.style = b.style, t.ex_style = b.ex_style;
        t.caption = b.caption;
        t.language = b.language, t.sublanguage = b.sublanguage, t.code_page = b.code_page;
        t.font_size = b.font_size, t.font_face = b.font_face;
        t.font_weight = b.font_weight, t.font_italic = b.font_italic, t.font_charset = b.font_charset;
        for (size_t k = 0; k < b.control_count; ++k) {
            const BuiltControl& c = b.controls[k];
            ControlTemplate ct;
            ct.text = c.text;
            ct.id = c.id;
            ct.class_name = c.class_name;
            ct.style = c.style;
            ct.x = c.x, ct.y = c.y, ct.width = c.width, ct.height = c.height;
            ct.ex_style = c.ex_style, ct.help_id = c.help_id;
            t.controls.push_back(std::move(ct));
        }
        script.dialogs.push_back(std::move(t));
    }
    return script;
}

}  // namespace platform
