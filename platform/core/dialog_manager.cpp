#include "platform/core/dialog_manager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <deque>
#include <unordered_set>

#include "platform/core/backend.h"
#include "platform/core/resources.h"
#include "platform/core/transcript.h"

namespace platform {
namespace {

// Every dialog of the process, in the order created.
std::vector<std::unique_ptr<HWND__>>& dialogs() {
    static std::vector<std::unique_ptr<HWND__>> all;
    return all;
}

struct KnownClass {
    const char* name;
    ControlClass control_class;
};
constexpr KnownClass known_classes[] = {
    {"BUTTON", ControlClass::button},
    {"EDIT", ControlClass::edit},
    {"STATIC", ControlClass::static_text},
};

ControlClass control_class_of(const std::string& upper_name) {
    for (const KnownClass& k : known_classes)
        if (upper_name == k.name) return k.control_class;
    return ControlClass::other;
}

// Every live dialog and control, so a handle is checked without a search.
std::unordered_set<const HWND__*>& live_windows() {
    static std::unordered_set<const HWND__*> live;
    return live;
}
// The handle last found live: calls come in runs on one dialog, and this
// answers them without hashing. Cleared whenever a window goes.
const HWND__* last_live = nullptr;

// Dialogs in the order they were last shown; the last live one is active.
std::vector<HWND>& shown_order() {
    static std::vector<HWND> order;
    return order;
}

struct Posted {
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};
std::deque<Posted>& posted() {
    static std::deque<Posted> queue;
    return queue;
}

int failing_allocations = 0;

// Modal dialogs run inside one another at most this deep: each level is a
// loop on the stack, and a stray command may open the same dialog again and
// again from inside itself.
constexpr int modal_depth_limit = 64;
int modal_depth = 0;

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

INT_PTR call(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (!dialog->procedure) return FALSE;
    return dialog->procedure(dialog, message, wparam, lparam);
}

HWND first_tab_stop(HWND dialog) {
    for (auto& c : dialog->controls)
        if ((c->style & WS_TABSTOP) && can_focus(c.get())) return c.get();
    return nullptr;
}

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

char mnemonic_of(const std::string& caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') { ++i; continue; }
        return char(std::tolower(static_cast<unsigned char>(caption[i + 1])));
    }
    return 0;
}

bool can_focus(HWND w) {
    return w && w->kind == WindowKind::control && w->enabled && w->visible &&
           (is_edit(w) || is_push_button(w));
}

bool is_window(HWND w) {
    if (!w) return false;
    if (w == last_live) return true;
    if (live_windows().count(w) == 0) return backend().is_foreign(w);
    last_live = w;
    return true;
}

HWND dialog_of(HWND w) {
    if (!is_window(w)) return nullptr;
    return w->kind == WindowKind::control ? w->parent : w;
}

HWND find_control(HWND dialog, int id) {
    if (!is_window(dialog) || dialog->kind != WindowKind::dialog) return nullptr;
    auto found = dialog->control_by_id.find(id);
    return found == dialog->control_by_id.end() ? nullptr : found->second;
}

HWND find_dialog_by_title(const std::string& title) {
    for (auto& d : dialogs())
        if (d->visible && equal_ignoring_case(d->text, title)) return d.get();
    return nullptr;
}

HWND active_dialog() {
    auto& order = shown_order();
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->visible && (*it)->enabled && !(*it)->ended) return *it;
    return nullptr;
}

HWND create_dialog(int id, HWND owner, DLGPROC procedure, LPARAM init_param) {
    std::string why;
    const DialogTemplate* t = find_dialog_template(id, why);
    if (!t) {
        // Said on every backend: a desktop user would otherwise see nothing.
        std::string reason = "dialog template " + std::to_string(id) + " cannot be read: " + why;
        std::fprintf(stderr, "%s\n", reason.c_str());
        backend().report_error(reason);
        return nullptr;
    }
    auto d = std::make_unique<HWND__>();
    d->kind = WindowKind::dialog;
    d->owner = owner ? dialog_of(owner) : nullptr;
    d->id = id;
    d->style = t->style;
    d->ex_style = t->ex_style;
    d->x = t->x; d->y = t->y; d->width = t->width; d->height = t->height;
    d->text = t->caption;
    d->dialog_template = t;
    d->procedure = procedure;
    d->enabled = !(t->style & WS_DISABLED);
    for (const ControlTemplate& ct : t->controls) {
        auto c = std::make_unique<HWND__>();
        c->kind = WindowKind::control;
        c->parent = d.get();
        c->id = ct.id;
        c->class_name = upper(ct.class_name);
        c->control_class = control_class_of(c->class_name);
        c->style = ct.style;
        c->ex_style = ct.ex_style;
        c->x = ct.x; c->y = ct.y; c->width = ct.width; c->height = ct.height;
        c->text = ct.text;
        c->visible = (ct.style & WS_VISIBLE) != 0;
        c->enabled = !(ct.style & WS_DISABLED);
        d->control_by_id.emplace(c->id, c.get());
        d->controls.push_back(std::move(c));
    }
    HWND dialog = d.get();
    live_windows().insert(dialog);
    for (auto& c : dialog->controls) live_windows().insert(c.get());
    dialogs().push_back(std::move(d));
    backend().created(dialog);
    HWND first = first_tab_stop(dialog);
    call(dialog, WM_INITDIALOG, WPARAM(first), init_param);
    // The classic dialog manager gives the focus to the first tab stop when
    // the dialog becomes active, whatever WM_INITDIALOG answered.
    if (!dialog->focus && first) set_focus(first);
    if ((t->style & WS_VISIBLE) && !dialog->ended) show_dialog(dialog, true);
    return dialog;
}

void show_dialog(HWND dialog, bool show) {
    if (dialog->visible == show) return;
    dialog->visible = show;
    if (show) {
        auto& order = shown_order();
        order.erase(std::remove(order.begin(), order.end(), dialog), order.end());
        order.push_back(dialog);
        transcript_line("dialog " + std::to_string(dialog->id) + " " + quoted(dialog->text));
        backend().shown(dialog);
    } else {
        backend().hidden(dialog);
    }
}

INT_PTR dialog_box(int id, HWND owner, DLGPROC procedure, LPARAM init_param) {
    if (modal_depth >= modal_depth_limit) {
        backend().report_error("dialog template " + std::to_string(id) + " is not opened: modal dialogs are " +
                               std::to_string(modal_depth_limit) + " deep already");
        return -1;
    }
    // Counted from creation on: a procedure may open the next one from its
    // WM_INITDIALOG.
    ++modal_depth;
    HWND dialog = create_dialog(id, owner, procedure, init_param);
    INT_PTR result = dialog ? run_dialog_modal(dialog) : -1;
    --modal_depth;
    return result;
}

INT_PTR run_dialog_modal(HWND dialog) {
    dialog->modal = true;
    HWND owner = dialog->owner;
    bool owner_was_enabled = owner && owner->enabled;
    // A dialog ended while it was being created is never shown.
    if (!dialog->ended) {
        if (owner_was_enabled) set_enabled(owner, false);
        show_dialog(dialog, true);
        backend().run_modal(dialog);
    }
    if (owner_was_enabled && is_window(owner)) set_enabled(owner, true);
    INT_PTR result = dialog->result;
    destroy_dialog(dialog);
    return result;
}

void end_dialog(HWND dialog, INT_PTR result) {
    if (dialog->ended) return;
    dialog->ended = true;
    dialog->result = result;
    transcript_line("end " + std::to_string(dialog->id) + " " + std::to_string(result));
    show_dialog(dialog, false);
}

void destroy_dialog(HWND dialog) {
    auto& all = dialogs();
    // Owned dialogs go with their owner.
    std::vector<HWND> owned;
    for (auto& d : all)
        if (d->owner == dialog) owned.push_back(d.get());
    for (HWND d : owned)
        if (is_window(d)) destroy_dialog(d);
    backend().destroyed(dialog);
    auto& order = shown_order();
    order.erase(std::remove(order.begin(), order.end(), dialog), order.end());
    auto& queue = posted();
    for (auto it = queue.begin(); it != queue.end();)
        it = dialog_of(it->window) == dialog ? queue.erase(it) : it + 1;
    last_live = nullptr;
    live_windows().erase(dialog);
    for (auto& c : dialog->controls) live_windows().erase(c.get());
    all.erase(std::remove_if(all.begin(), all.end(),
                             [dialog](const std::unique_ptr<HWND__>& d) { return d.get() == dialog; }),
              all.end());
}

void set_text(HWND control, std::string_view text) {
    control->text.assign(text);
    if (control->kind == WindowKind::dialog) {
        backend().text_changed(control);
        return;
    }
    if (transcript_texts())
        transcript_line("set " + std::to_string(control->id) + " " + quoted(control->text));
    backend().text_changed(control);
    // An edit field tells its dialog that its text changed, as it does on
    // Windows for typed and for set text alike.
    if (is_edit(control)) send_command(control->parent, control->id, EN_CHANGE, control);
}

void set_enabled(HWND w, bool enabled) {
    if (w->enabled == enabled) return;
    w->enabled = enabled;
    backend().enabled_changed(w);
}

bool set_focus(HWND control) {
    if (!can_focus(control)) return false;
    HWND dialog = control->parent;
    if (dialog->focus == control) return true;
    dialog->focus = control;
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

void type_text(HWND edit, const std::string& text) {
    if (!edit->enabled || !edit->parent->enabled) return;
    set_focus(edit);
    set_text(edit, text);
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
            else if (focus && is_edit(focus))
                set_text(focus, focus->text + " ");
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

void close_request(HWND dialog) {
    if (!dialog->enabled || dialog->ended) return;
    if (call(dialog, WM_CLOSE, 0, 0)) return;
    // Unhandled, the close request becomes the Cancel command.
    HWND cancel = find_control(dialog, IDCANCEL);
    if (cancel && !cancel->enabled) return;
    send_command(dialog, IDCANCEL, BN_CLICKED, cancel);
}

void send_command(HWND dialog, int id, int code, HWND from) {
    call(dialog, WM_COMMAND, MAKEWPARAM(id, code), LPARAM(from));
}

void post_message(HWND w, UINT message, WPARAM wparam, LPARAM lparam) {
    posted().push_back({w, message, wparam, lparam});
}

void dispatch_posted() {
    while (!posted().empty()) {
        Posted p = posted().front();
        posted().pop_front();
        if (!is_window(p.window)) continue;
        HWND dialog = dialog_of(p.window);
        if (p.message == WM_CLOSE && p.window == dialog)
            close_request(dialog);
        else
            call(dialog, p.message, p.wparam, p.lparam);
    }
}

void fail_next_allocations(int count) { failing_allocations = count; }

bool allocation_should_fail() {
    if (failing_allocations <= 0) return false;
    --failing_allocations;
    return true;
}

}  // namespace platform
