#include "platform/core/accessible_name.h"

namespace platform {
namespace {

constexpr uint32_t bs_type_mask = 0xF, bs_group_box = 0x7;

LayoutKind kind_of(HWND c) {
    if (is_edit(c)) return LayoutKind::edit;
    if (is_static(c)) return LayoutKind::static_text;
    return is_group_box(c) ? LayoutKind::group_box : LayoutKind::other;
}

LayoutKind kind_of(const ControlTemplate& c) {
    if (equal_ignoring_case(c.class_name, "EDIT")) return LayoutKind::edit;
    if (equal_ignoring_case(c.class_name, "STATIC")) return LayoutKind::static_text;
    bool group = equal_ignoring_case(c.class_name, "BUTTON") && (c.style & bs_type_mask) == bs_group_box;
    return group ? LayoutKind::group_box : LayoutKind::other;
}

template <typename Control>
LayoutControl layout_control(const Control& c, LayoutKind kind) {
    return {kind, c.x, c.y, c.width, c.height, c.text, c.style};
}

std::vector<LayoutControl> layout_of(HWND dialog) {
    std::vector<LayoutControl> out;
    for (const auto& c : dialog->controls) out.push_back(layout_control(*c, kind_of(c.get())));
    return out;
}

int index_in_dialog(HWND control) {
    const auto& cs = control->parent->controls;
    for (size_t k = 0; k < cs.size(); ++k)
        if (cs[k].get() == control) return int(k);
    return -1;
}

}  // namespace

std::vector<HWND> labelling_controls(HWND control) {
    if (!control || control->kind != WindowKind::control || !control->parent) return {control};
    int index = index_in_dialog(control);
    if (index < 0) return {};
    NameParts parts = name_parts(layout_of(control->parent), index);
    std::vector<HWND> out;
    for (const std::vector<int>* list : {&parts.caption, &parts.units})
        for (int k : *list) out.push_back(control->parent->controls[size_t(k)].get());
    return out;
}

HWND labelling_control(HWND control) {
    std::vector<HWND> all = labelling_controls(control);
    return all.empty() ? nullptr : all.front();
}

std::string accessible_name(HWND window) {
    if (!window) return "";
    if (window->kind != WindowKind::control) return window->text;
    if (!window->parent) return parse_mnemonic(window->text).text;
    int index = index_in_dialog(window);
    std::vector<LayoutControl> layout = layout_of(window->parent);
    return index < 0 ? "" : name_of_parts(layout, name_parts(layout, index));
}

std::string accessible_name(const DialogTemplate& dialog, int index) {
    if (index < 0) return dialog.caption;
    if (index >= int(dialog.controls.size())) return "";
    std::vector<LayoutControl> layout;
    for (const ControlTemplate& c : dialog.controls) layout.push_back(layout_control(c, kind_of(c)));
    return name_of_parts(layout, name_parts(layout, index));
}

}  // namespace platform
