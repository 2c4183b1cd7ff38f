#include "platform/core/navigation.h"

#include <cctype>

#include "platform/core/backend.h"
#include "platform/core/dialog_manager.h"

namespace platform {
namespace {

HWND default_button(HWND dialog) {
    for (auto& c : dialog->controls)
        if (is_push_button(c.get()) && (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) return c.get();
    return nullptr;
}

// The next control after `from` (in template order, wrapping) that
// satisfies `pred`; steps backwards when `backwards`.
template <typename Pred>
HWND next_control(HWND dialog, HWND from, bool backwards, Pred pred) {
    auto& cs = dialog->controls;
    int n = int(cs.size());
    if (n == 0) return nullptr;
    int start = -1;
    for (int k = 0; k < n; ++k)
        if (cs[size_t(k)].get() == from) start = k;
    if (start < 0) start = backwards ? 0 : n - 1;
    for (int step = 1; step <= n; ++step) {
        int k = backwards ? (start - step + n * 2) % n : (start + step) % n;
        if (pred(cs[size_t(k)].get())) return cs[size_t(k)].get();
    }
    return nullptr;
}

// The control the arrow keys move to from `from`: the next (or previous)
// one that can take the focus within its group, wrapping. A group runs from
// a WS_GROUP control, or the first control, up to the next WS_GROUP control.
HWND next_in_group(HWND dialog, HWND from, bool backwards) {
    auto& cs = dialog->controls;
    int n = int(cs.size()), at = -1;
    for (int k = 0; k < n; ++k)
        if (cs[size_t(k)].get() == from) at = k;
    if (at < 0) return nullptr;
    int first = at, end = at + 1;
    while (first > 0 && !(cs[size_t(first)]->style & WS_GROUP)) --first;
    while (end < n && !(cs[size_t(end)]->style & WS_GROUP)) ++end;
    int size = end - first;
    for (int step = 1; step < size; ++step) {
        int k = first + (at - first + (backwards ? size - step : step)) % size;
        if (can_focus(cs[size_t(k)].get())) return cs[size_t(k)].get();
    }
    return nullptr;
}

void press_button(HWND button) {
    if (!button->enabled || !button->visible) return;
    set_focus(button);
    send_command(button->parent, button->id, BN_CLICKED, button);
}

void alt_letter(HWND dialog, char letter) {
    letter = char(std::tolower(static_cast<unsigned char>(letter)));
    auto matches = [&](HWND c) {
        return c->enabled && c->visible && (is_push_button(c) || is_static(c) || is_group_box(c)) &&
               mnemonic_of(c->text) == letter;
    };
    HWND found = next_control(dialog, dialog->focus, false, matches);
    if (!found) return;
    int count = 0;
    for (auto& c : dialog->controls) count += matches(c.get()) ? 1 : 0;
    if (is_push_button(found)) {
        // A unique mnemonic presses its button; shared ones only move the
        // focus from one to the next.
        if (count == 1)
            press_button(found);
        else
            set_focus(found);
        return;
    }
    // A label's mnemonic selects the control that follows it.
    HWND target = next_control(dialog, found, false,
                               [](HWND c) { return (c->style & WS_TABSTOP) && can_focus(c); });
    if (target) set_focus(target);
}

}  // namespace

HWND first_tab_stop(HWND dialog) {
    for (auto& c : dialog->controls)
        if ((c->style & WS_TABSTOP) && can_focus(c.get())) return c.get();
    return nullptr;
}

bool can_focus(HWND w) {
    return w && w->kind == WindowKind::control && w->enabled && w->visible &&
           (is_edit(w) || is_push_button(w));
}

bool set_focus(HWND control) {
    if (!can_focus(control)) return false;
    HWND dialog = control->parent;
    if (dialog->focus == control) return true;
    dialog->focus = control;
    // As in a window, a field the focus comes to shows its text selected.
    if (is_edit(control)) control->text_selected = true;
    backend().focus_changed(dialog);
    return true;
}

void click(HWND control) {
    if (!control->enabled || !control->visible || !control->parent->enabled) return;
    if (is_push_button(control))
        press_button(control);
    else
        set_focus(control);
}

void key(HWND dialog, Key k, char letter) {
    if (!dialog->enabled || dialog->ended) return;
    HWND focus = dialog->focus;
    switch (k) {
        case Key::enter: {
            // The focused push button, else the default button, else IDOK.
            if (focus && is_push_button(focus)) {
                press_button(focus);
                return;
            }
            HWND def = default_button(dialog);
            if (def && def->enabled)
                send_command(dialog, def->id, BN_CLICKED, def);
            else if (!def)
                send_command(dialog, IDOK, BN_CLICKED, find_control(dialog, IDOK));
            return;
        }
        case Key::escape:
            send_command(dialog, IDCANCEL, BN_CLICKED, find_control(dialog, IDCANCEL));
            return;
        case Key::tab:
        case Key::shift_tab: {
            HWND next = next_control(dialog, focus, k == Key::shift_tab,
                                     [](HWND c) { return (c->style & WS_TABSTOP) && can_focus(c); });
            if (next) set_focus(next);
            return;
        }
        case Key::space:
            if (focus && is_push_button(focus))
                press_button(focus);
            else if (focus && is_edit(focus)) {
                // A selected text is replaced, as by any typed character.
                bool replace = focus->text_selected;
                focus->text_selected = false;
                set_text(focus, replace ? " " : focus->text + " ");
            }
            return;
        case Key::alt_letter:
            alt_letter(dialog, letter);
            return;
        case Key::up:
        case Key::down:
        case Key::left:
        case Key::right: {
            // An edit field keeps the arrows for its caret.
            if (!focus || is_edit(focus)) return;
            HWND next = next_in_group(dialog, focus, k == Key::up || k == Key::left);
            if (next) set_focus(next);
            return;
        }
    }
}

}  // namespace platform
