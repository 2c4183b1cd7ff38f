#include "platform/core/accessible_name.h"

#include <cctype>
#include <vector>

namespace platform {
namespace {

// The rule on any list of `count` controls: `is_edit(k)`, `is_static(k)`
// and `text(k)` describe control k. Returns the index that names `index`,
// -1 for none. A field with no static text before it (the first field of a
// template that lists each label after its field) takes the first one
// after it, so that no field goes unnamed.
template <typename IsEdit, typename IsStatic, typename Text>
int labelling_index(int count, int index, IsEdit is_edit_at, IsStatic is_static_at, Text text_at) {
    if (!is_edit_at(index)) return index;
    auto labels = [&](int k) { return is_static_at(k) && !text_at(k).empty(); };
    for (int k = index - 1; k >= 0; --k)
        if (labels(k)) return k;
    for (int k = index + 1; k < count; ++k)
        if (labels(k)) return k;
    return -1;
}

bool class_is(const std::string& class_name, const char* upper) { return equal_ignoring_case(class_name, upper); }

}  // namespace

Mnemonic parse_mnemonic(const std::string& caption) {
    Mnemonic m;
    m.text.reserve(caption.size());
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
            if (caption[i] != '&' && m.underline < 0) {
                m.underline = int(m.text.size());
                m.letter = char(std::tolower(static_cast<unsigned char>(caption[i])));
            }
        }
        m.text += caption[i];
    }
    return m;
}

HWND labelling_control(HWND control) {
    if (!control || control->kind != WindowKind::control || !control->parent) return control;
    const auto& cs = control->parent->controls;
    int index = -1;
    for (size_t k = 0; k < cs.size(); ++k)
        if (cs[k].get() == control) index = int(k);
    if (index < 0) return nullptr;
    int found = labelling_index(
        int(cs.size()), index, [&](int k) { return is_edit(cs[size_t(k)].get()); },
        [&](int k) { return is_static(cs[size_t(k)].get()); },
        [&](int k) -> const std::string& { return cs[size_t(k)]->text; });
    return found < 0 ? nullptr : cs[size_t(found)].get();
}

std::string accessible_name(HWND window) {
    if (!window) return "";
    if (window->kind != WindowKind::control) return window->text;
    HWND label = labelling_control(window);
    return label ? parse_mnemonic(label->text).text : "";
}

std::string accessible_name(const DialogTemplate& dialog, int index) {
    if (index < 0) return dialog.caption;
    if (index >= int(dialog.controls.size())) return "";
    const auto& cs = dialog.controls;
    int found = labelling_index(
        int(cs.size()), index, [&](int k) { return class_is(cs[size_t(k)].class_name, "EDIT"); },
        [&](int k) { return class_is(cs[size_t(k)].class_name, "STATIC"); },
        [&](int k) -> const std::string& { return cs[size_t(k)].text; });
    return found < 0 ? "" : parse_mnemonic(cs[size_t(found)].text).text;
}

}  // namespace platform
