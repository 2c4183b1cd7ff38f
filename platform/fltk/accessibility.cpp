#include "platform/fltk/accessibility.h"

#include <FL/Fl.H>
#include <FL/Fl_Input.H>
#include <FL/fl_utf8.h>
#include <X11/Xatom.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <unordered_map>
#include <vector>

#include "platform/core/accessible_name.h"
#include "platform/core/ansi_text.h"
#include "platform/core/backend.h"
#include "platform/core/dialog_manager.h"
#include "platform/fltk/atk_library.h"

namespace platform {
namespace desktop {
namespace {

const AtkLibrary* lib = nullptr;  // set once the bridge runs

constexpr uint32_t edit_read_only = 0x0800;  // ES_READONLY

enum class Kind { application, dialog, control, message_box, message_text, message_ok };

// What an accessible object stands for. A window that is gone leaves its
// object defunct until the bus lets go of it.
struct Node {
    Node(Kind k, HWND w = nullptr, AtkObject* p = nullptr) : kind(k), window(w), parent(p) {}
    Kind kind;
    HWND window;
    AtkObject* parent;
    std::vector<AtkObject*> children;
    std::string name, description;  // of the message box's parts, UTF-8
    std::string told_text;          // the text last told to the bus
    std::string name_buffer;        // what get_name returned last
    Fl_Widget* widget = nullptr;    // the message box's parts
    bool* answered = nullptr;       // the message box's OK
};

struct Accessible {
    AtkObject parent;
    Node* node;
};
struct AccessibleClass {
    AtkObjectClass parent_class;
};

Node* node_of(gpointer object) { return reinterpret_cast<Accessible*>(object)->node; }
AtkObject* atk(gpointer object) { return reinterpret_cast<AtkObject*>(object); }

GType base_type = 0, button_type = 0, edit_type = 0, label_type = 0, window_type = 0;
GObjectClass* base_parent_class = nullptr;

AtkObject* root = nullptr;
AtkObject* message_box = nullptr;
std::unordered_map<HWND, AtkObject*> objects;

Fl_Widget* widget_of(const Node* n) {
    if (n->widget) return n->widget;
    return n->window ? static_cast<Fl_Widget*>(n->window->backend_data) : nullptr;
}

// --- texts, in UTF-8 with offsets in characters -----------------------------

// The text an object gives through the Text interface.
std::string text_of(const Node* n) {
    if (n->kind == Kind::message_text) return n->name;
    if (!n->window) return "";
    if (is_edit(n->window)) return ansi_to_utf8(n->window->text);
    return ansi_to_utf8(parse_mnemonic(n->window->text).text);
}

// The byte offset of character `chars` of `utf8`, clamped to its end.
size_t byte_offset(const std::string& utf8, int chars) {
    size_t at = 0;
    for (int k = 0; k < chars && at < utf8.size(); ++k) at += size_t(std::max(1, fl_utf8len1(utf8[at])));
    return std::min(at, utf8.size());
}
int char_count(const std::string& utf8) {
    return fl_utf_nb_char(reinterpret_cast<const unsigned char*>(utf8.data()), int(utf8.size()));
}
gchar* g_text(const std::string& s) { return lib->strndup(s.data(), s.size()); }

// --- AtkObject ----------------------------------------------------------------

struct RoleRow {
    bool (*is)(HWND);
    AtkRole role;
};
const RoleRow control_roles[] = {
    {is_push_button, ATK_ROLE_PUSH_BUTTON},
    {is_edit, ATK_ROLE_TEXT},
    {is_group_box, ATK_ROLE_PANEL},
};

AtkRole role_of(AtkObject* object) {
    const Node* n = node_of(object);
    switch (n->kind) {
        case Kind::application: return ATK_ROLE_APPLICATION;
        case Kind::dialog: return ATK_ROLE_DIALOG;
        case Kind::message_box: return ATK_ROLE_ALERT;
        case Kind::message_text: return ATK_ROLE_LABEL;
        case Kind::message_ok: return ATK_ROLE_PUSH_BUTTON;
        case Kind::control: break;
    }
    if (n->window)
        for (const RoleRow& r : control_roles)
            if (r.is(n->window)) return r.role;
    return ATK_ROLE_LABEL;
}

const gchar* name_of(AtkObject* object) {
    Node* n = node_of(object);
    if (n->kind == Kind::application) n->name_buffer = program_name();
    else if (n->window) n->name_buffer = ansi_to_utf8(accessible_name(n->window));
    else n->name_buffer = n->name;
    return n->name_buffer.c_str();
}

const gchar* description_of(AtkObject* object) { return node_of(object)->description.c_str(); }

AtkObject* parent_of(AtkObject* object) { return node_of(object)->parent; }
gint child_count(AtkObject* object) { return gint(node_of(object)->children.size()); }
AtkObject* ref_child(AtkObject* object, gint i) {
    const auto& cs = node_of(object)->children;
    if (i < 0 || size_t(i) >= cs.size()) return nullptr;
    return atk(lib->object_ref(cs[size_t(i)]));
}
gint index_in_parent(AtkObject* object) {
    AtkObject* parent = node_of(object)->parent;
    if (!parent) return -1;
    const auto& cs = node_of(parent)->children;
    auto at = std::find(cs.begin(), cs.end(), object);
    return at == cs.end() ? -1 : gint(at - cs.begin());
}

bool has_focus(const Node* n) {
    if (n->kind == Kind::message_ok) return true;
    HWND w = n->window;
    return w && w->kind == WindowKind::control && w->parent->focus == w && !message_box &&
           active_dialog() == w->parent;
}

AtkStateSet* ref_state_set(AtkObject* object) {
    const Node* n = node_of(object);
    AtkStateSet* set = lib->state_set_new();
    auto add = [&](AtkStateType s) { lib->state_set_add_state(set, s); };
    HWND w = n->window;
    bool window_kind = n->kind == Kind::dialog || n->kind == Kind::control;
    if (window_kind && !w) {
        add(ATK_STATE_DEFUNCT);
        return set;
    }
    bool enabled = !w || (w->enabled && (w->kind == WindowKind::dialog || w->parent->enabled));
    bool visible = !w || (w->visible && (w->kind == WindowKind::dialog || w->parent->visible));
    if (enabled) add(ATK_STATE_ENABLED), add(ATK_STATE_SENSITIVE);
    if (visible) add(ATK_STATE_VISIBLE), add(ATK_STATE_SHOWING);
    if (n->kind == Kind::dialog && active_dialog() == w && !message_box) add(ATK_STATE_ACTIVE);
    if (n->kind == Kind::dialog && w->modal) add(ATK_STATE_MODAL);
    if (n->kind == Kind::message_box) add(ATK_STATE_ACTIVE), add(ATK_STATE_MODAL);
    if (n->kind == Kind::message_ok) add(ATK_STATE_FOCUSABLE), add(ATK_STATE_DEFAULT);
    if (n->kind == Kind::control) {
        if (can_focus(w) || is_edit(w) || is_push_button(w)) add(ATK_STATE_FOCUSABLE);
        if (is_edit(w)) {
            add(ATK_STATE_SINGLE_LINE);
            if (!(w->style & edit_read_only) && enabled) add(ATK_STATE_EDITABLE);
        }
        if (is_push_button(w) && (w->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) add(ATK_STATE_DEFAULT);
    }
    if (has_focus(n)) add(ATK_STATE_FOCUSED);
    return set;
}

void finalize(GObject* object) {
    delete node_of(object);
    base_parent_class->finalize(object);
}

void base_class_init(gpointer klass, gpointer) {
    base_parent_class = static_cast<GObjectClass*>(lib->type_class_peek_parent(klass));
    static_cast<GObjectClass*>(klass)->finalize = finalize;
    auto* c = static_cast<AtkObjectClass*>(klass);
    c->get_name = name_of;
    c->get_description = description_of;
    c->get_parent = parent_of;
    c->get_n_children = child_count;
    c->ref_child = ref_child;
    c->get_index_in_parent = index_in_parent;
    c->get_role = role_of;
    c->ref_state_set = ref_state_set;
}

// --- AtkComponent: where it is, and taking the focus ---------------------------

void extents(AtkComponent* component, gint* x, gint* y, gint* w, gint* h, AtkCoordType coords) {
    *x = *y = *w = *h = 0;
    Fl_Widget* widget = widget_of(node_of(component));
    if (!widget) return;
    Fl_Window* top = widget->as_window() ? widget->as_window() : widget->window();
    *w = widget->w();
    *h = widget->h();
    bool is_top = widget == top;
    *x = is_top ? 0 : widget->x();
    *y = is_top ? 0 : widget->y();
    if (coords == ATK_XY_SCREEN && top) *x += top->x(), *y += top->y();
}

gboolean grab_focus(AtkComponent* component) {
    const Node* n = node_of(component);
    return n->window && n->window->kind == WindowKind::control && set_focus(n->window);
}

void component_init(gpointer iface, gpointer) {
    auto* i = static_cast<AtkComponentIface*>(iface);
    i->get_extents = extents;
    i->grab_focus = grab_focus;
}

// --- AtkAction: "click" on push buttons -------------------------------------------

// The click runs from FLTK's loop, as a mouse click does, after the bus has
// had its answer: the command may open a modal message box.
void deferred_click(void* data) {
    auto* object = static_cast<AtkObject*>(data);
    const Node* n = node_of(object);
    if (n->answered) *n->answered = true;
    else if (n->window && is_window(n->window)) click(n->window);
    lib->object_unref(object);
}

gboolean do_action(AtkAction* action, gint i) {
    const Node* n = node_of(action);
    if (i != 0 || (!n->window && !n->answered)) return FALSE;
    Fl::add_timeout(0, deferred_click, lib->object_ref(action));
    return TRUE;
}
gint action_count(AtkAction*) { return 1; }
const gchar* action_name(AtkAction*, gint i) { return i == 0 ? "click" : nullptr; }
const gchar* action_keybinding(AtkAction* action, gint i) {
    static std::string binding;
    const Node* n = node_of(action);
    char letter = i == 0 && n->window ? mnemonic_of(n->window->text) : 0;
    binding = letter ? std::string("<Alt>") + letter : "";
    return binding.c_str();
}

void action_init(gpointer iface, gpointer) {
    auto* i = static_cast<AtkActionIface*>(iface);
    i->do_action = do_action;
    i->get_n_actions = action_count;
    i->get_name = action_name;
    i->get_localized_name = action_name;
    i->get_keybinding = action_keybinding;
}

// --- AtkText: the text of fields and labels, with the caret ----------------------

gchar* get_text(AtkText* text, gint start, gint end) {
    std::string s = text_of(node_of(text));
    size_t from = byte_offset(s, std::max(0, start));
    size_t to = end < 0 ? s.size() : byte_offset(s, end);
    return g_text(to > from ? s.substr(from, to - from) : std::string());
}
gint character_count(AtkText* text) { return char_count(text_of(node_of(text))); }

Fl_Input* input_of(const Node* n) {
    return n->window && is_edit(n->window) ? static_cast<Fl_Input*>(widget_of(n)) : nullptr;
}
gint caret_offset(AtkText* text) {
    Fl_Input* input = input_of(node_of(text));
    if (!input) return 0;
    return fl_utf_nb_char(reinterpret_cast<const unsigned char*>(input->value()), input->position());
}
gboolean set_caret(AtkText* text, gint offset) {
    Fl_Input* input = input_of(node_of(text));
    if (!input) return FALSE;
    std::string value = input->value();
    int at = int(byte_offset(value, std::max(0, offset)));
    input->position(at, at);
    return TRUE;
}
gunichar character_at(AtkText* text, gint offset) {
    std::string s = text_of(node_of(text));
    size_t at = byte_offset(s, offset);
    if (offset < 0 || at >= s.size()) return 0;
    int length = 0;
    return gunichar(fl_utf8decode(s.data() + at, s.data() + s.size(), &length));
}

// The fields are single lines: a line, sentence or paragraph is the whole
// text, a word runs between spaces.
gchar* string_at(AtkText* text, gint offset, AtkTextGranularity granularity, gint* start, gint* end) {
    std::string s = text_of(node_of(text));
    int count = char_count(s);
    offset = std::max(0, std::min(offset, count));
    int from = 0, to = count;
    if (granularity == ATK_TEXT_GRANULARITY_CHAR) {
        from = offset;
        to = std::min(count, offset + 1);
    } else if (granularity == ATK_TEXT_GRANULARITY_WORD) {
        std::vector<int> chars;  // byte offset of each character
        for (size_t at = 0; at < s.size(); at += size_t(std::max(1, fl_utf8len1(s[at])))) chars.push_back(int(at));
        auto space = [&](int k) { return s[size_t(chars[size_t(k)])] == ' '; };
        from = offset;
        while (from > 0 && !space(from - 1)) --from;
        to = offset;
        while (to < count && !space(to)) ++to;
        while (to < count && space(to)) ++to;
    }
    *start = from;
    *end = to;
    size_t a = byte_offset(s, from), b = byte_offset(s, to);
    return g_text(s.substr(a, b - a));
}

void text_init(gpointer iface, gpointer) {
    auto* i = static_cast<AtkTextIface*>(iface);
    i->get_text = get_text;
    i->get_character_count = character_count;
    i->get_caret_offset = caret_offset;
    i->set_caret_offset = set_caret;
    i->get_character_at_offset = character_at;
    i->get_string_at_offset = string_at;
}

// --- AtkEditableText: a screen reader types into a field as the user does -----------

void replace_text(AtkEditableText* text, const std::string& utf8) {
    const Node* n = node_of(text);
    if (!n->window || !is_edit(n->window) || (n->window->style & edit_read_only)) return;
    type_text(n->window, utf8_to_ansi(utf8));
}
void set_contents(AtkEditableText* text, const gchar* contents) { replace_text(text, contents ? contents : ""); }
void insert_text(AtkEditableText* text, const gchar* inserted, gint length, gint* position) {
    std::string s = text_of(node_of(text));
    std::string add = inserted ? std::string(inserted, length < 0 ? std::strlen(inserted) : size_t(length)) : "";
    size_t at = byte_offset(s, position ? *position : 0);
    replace_text(text, s.substr(0, at) + add + s.substr(at));
    if (position) *position += char_count(add);
}
void delete_text(AtkEditableText* text, gint start, gint end) {
    std::string s = text_of(node_of(text));
    size_t a = byte_offset(s, std::max(0, start)), b = end < 0 ? s.size() : byte_offset(s, end);
    if (b > a) replace_text(text, s.substr(0, a) + s.substr(b));
}

void editable_init(gpointer iface, gpointer) {
    auto* i = static_cast<AtkEditableTextIface*>(iface);
    i->set_text_contents = set_contents;
    i->insert_text = insert_text;
    i->delete_text = delete_text;
}

void window_init(gpointer, gpointer) {}  // AtkWindow is its signals only

// --- the types ------------------------------------------------------------------

GType derived(const char* name, std::initializer_list<std::pair<GType, GInterfaceInitFunc>> interfaces) {
    GType type = lib->type_register_static_simple(base_type, name, sizeof(AccessibleClass), nullptr,
                                                  sizeof(Accessible), nullptr, GTypeFlags(0));
    for (const auto& i : interfaces) {
        GInterfaceInfo info = {i.second, nullptr, nullptr};
        lib->type_add_interface_static(type, i.first, &info);
    }
    return type;
}

void register_types() {
    base_type = lib->type_register_static_simple(lib->object_get_type(), "OrrerixAccessible",
                                                 sizeof(AccessibleClass), base_class_init, sizeof(Accessible),
                                                 nullptr, GTypeFlags(0));
    GInterfaceInfo component = {component_init, nullptr, nullptr};
    lib->type_add_interface_static(base_type, lib->component_get_type(), &component);
    button_type = derived("OrrerixButton", {{lib->action_get_type(), action_init}});
    label_type = derived("OrrerixLabel", {{lib->text_get_type(), text_init}});
    edit_type = derived("OrrerixEdit",
                        {{lib->text_get_type(), text_init}, {lib->editable_text_get_type(), editable_init}});
    window_type = derived("OrrerixWindow", {{lib->window_get_type(), window_init}});
}

AtkObject* new_object(GType type, Node* node) {
    auto* object = atk(lib->object_new(type, nullptr));
    reinterpret_cast<Accessible*>(object)->node = node;
    return object;
}

GType type_for(HWND control) {
    if (is_push_button(control)) return button_type;
    if (is_edit(control)) return edit_type;
    if (is_group_box(control)) return base_type;
    return label_type;
}

// --- the toolkit's utilities: the root, and signals the bridge listens to ----------

AtkObject* get_root() { return root; }
const gchar* toolkit_name() { return "Orrerix"; }
const gchar* toolkit_version() { return "2"; }

struct Listener {
    guint signal;
    gulong hook;
};
std::map<guint, Listener> listeners;
guint next_listener = 1;

// "<toolkit>:<type>:<signal>", as "Gtk:AtkObject:state-change": an emission
// hook on that signal of that type. The bridge's older "window:…" form is
// refused, so it listens to the AtkWindow signals the dialogs emit.
guint add_event_listener(GSignalEmissionHook hook, const gchar* event_type) {
    std::string spec = event_type ? event_type : "";
    size_t first = spec.find(':'), second = first == std::string::npos ? first : spec.find(':', first + 1);
    if (second == std::string::npos) return 0;
    GType type = lib->type_from_name(spec.substr(first + 1, second - first - 1).c_str());
    if (!type) return 0;
    guint signal = lib->signal_lookup(spec.substr(second + 1).c_str(), type);
    if (!signal) return 0;
    gulong id = lib->signal_add_emission_hook(signal, 0, hook, nullptr, nullptr);
    listeners[next_listener] = {signal, id};
    return next_listener++;
}
void remove_event_listener(guint id) {
    auto found = listeners.find(id);
    if (found == listeners.end()) return;
    lib->signal_remove_emission_hook(found->second.signal, found->second.hook);
    listeners.erase(found);
}

void override_util() {
    auto* util = static_cast<AtkUtilClass*>(lib->type_class_ref(lib->util_get_type()));
    util->get_root = get_root;
    util->get_toolkit_name = toolkit_name;
    util->get_toolkit_version = toolkit_version;
    util->add_global_event_listener = add_event_listener;
    util->remove_global_event_listener = remove_event_listener;
}

// --- events ---------------------------------------------------------------------

void add_window(AtkObject* window) {
    auto& cs = node_of(root)->children;
    if (std::find(cs.begin(), cs.end(), window) != cs.end()) return;
    cs.push_back(window);
    lib->signal_emit_by_name(root, "children-changed::add", gint(cs.size() - 1), window);
    lib->signal_emit_by_name(window, "create");
}
void remove_window(AtkObject* window) {
    auto& cs = node_of(root)->children;
    auto at = std::find(cs.begin(), cs.end(), window);
    if (at == cs.end()) return;
    gint index = gint(at - cs.begin());
    cs.erase(at);
    lib->signal_emit_by_name(window, "deactivate");
    lib->signal_emit_by_name(window, "destroy");
    lib->signal_emit_by_name(root, "children-changed::remove", index, window);
}

void tell_focus(AtkObject* object, bool focused) {
    if (!object) return;
    lib->object_notify_state_change(object, ATK_STATE_FOCUSED, focused);
    if (focused) lib->focus_tracker_notify(object);
}

AtkObject* object_of(HWND w) {
    auto found = objects.find(w);
    return found == objects.end() ? nullptr : found->second;
}

// Each dialog's control that was last told focused.
std::unordered_map<HWND, HWND> told_focus;

void activate(HWND dialog) {
    AtkObject* object = object_of(dialog);
    if (!object) return;
    lib->signal_emit_by_name(object, "activate");
    lib->object_notify_state_change(object, ATK_STATE_ACTIVE, TRUE);
    told_focus[dialog] = dialog->focus;
    tell_focus(object_of(dialog->focus), true);
}

// Whether a live socket is at `path`: connecting is all it takes.
bool live_socket(const std::string& path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size());
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    bool live = connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    close(fd);
    return live;
}

// The bus the launcher runs for this display: its socket in the user's
// runtime folder (the cache folder without one), named after the display.
std::string launched_bus(Display* display) {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    const char* home = std::getenv("HOME");
    std::string folder = runtime && *runtime ? runtime : home && *home ? std::string(home) + "/.cache" : "";
    if (folder.empty()) return "";
    std::string name = DisplayString(display);
    size_t colon = name.rfind(':');
    std::string number = colon == std::string::npos ? "" : name.substr(colon + 1, name.find('.', colon) - colon - 1);
    for (const std::string& socket_name : {"bus_" + number, std::string("bus")}) {
        std::string path = folder + "/at-spi/" + socket_name;
        if (live_socket(path)) return "unix:path=" + path;
    }
    return "";
}

// Whether the session runs an accessibility bus: its address in the
// environment, the property an X session's launcher sets on the root
// window, or the launcher's socket. The address found becomes the
// bridge's, which then needs no lookup of its own.
bool bus_announced(Display* display) {
    const char* off = std::getenv("NO_AT_BRIDGE");
    if (off && std::strcmp(off, "1") == 0) return false;
    const char* address = std::getenv("AT_SPI_BUS_ADDRESS");
    if (address && *address) return true;
    std::string found;
    if (Atom property = XInternAtom(display, "AT_SPI_BUS", True)) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False, XA_STRING, &type,
                               &format, &count, &after, &data) == Success &&
            data && format == 8)
            found.assign(reinterpret_cast<char*>(data), count);
        if (data) XFree(data);
    }
    if (found.empty()) found = launched_bus(display);
    if (found.empty()) return false;
    setenv("AT_SPI_BUS_ADDRESS", found.c_str(), 1);
    return true;
}

// The bus is announced, and the bridge starts once the first window shows,
// so that a window is on the screen before the libraries load. The dialogs
// created until then wait for it here.
bool announced = false;
std::vector<HWND> waiting;

void make_objects(HWND dialog) {
    Node* n = new Node(Kind::dialog, dialog, root);
    AtkObject* d = new_object(window_type, n);
    objects[dialog] = d;
    for (auto& c : dialog->controls) {
        AtkObject* o = new_object(type_for(c.get()), new Node(Kind::control, c.get(), d));
        node_of(o)->told_text = text_of(node_of(o));
        n->children.push_back(o);
        objects[c.get()] = o;
    }
    // A field and the text that names it point at each other.
    for (auto& c : dialog->controls) {
        HWND label = is_edit(c.get()) ? labelling_control(c.get()) : nullptr;
        if (!label) continue;
        AtkObject* field = object_of(c.get());
        AtkObject* text = object_of(label);
        lib->relation_set_add_relation_by_type(field->relation_set, ATK_RELATION_LABELLED_BY, text);
        lib->relation_set_add_relation_by_type(text->relation_set, ATK_RELATION_LABEL_FOR, field);
    }
}

void start_bridge() {
    if (lib || !announced) return;
    announced = false;
    const AtkLibrary& a = atk_library();
    if (!a.failure.empty()) {  // the windows work without it
        waiting.clear();
        return;
    }
    lib = &a;
    register_types();
    override_util();
    root = new_object(base_type, new Node(Kind::application));
    for (HWND dialog : waiting) {
        make_objects(dialog);
        if (dialog->visible) node_of(root)->children.push_back(object_of(dialog));
    }
    waiting.clear();
    if (lib->bridge_adaptor_init(nullptr, nullptr) != 0) return;
    serve_glib_from_fltk();
    if (HWND active = active_dialog()) activate(active);
}

}  // namespace

void start_accessibility(Display* display) { announced = !lib && bus_announced(display); }

void accessible_created(HWND dialog) {
    if (announced) waiting.push_back(dialog);
    if (lib) make_objects(dialog);
}

void accessible_shown(HWND dialog) {
    if (announced) Fl::add_timeout(0, [](void*) { start_bridge(); });
    if (!lib) return;
    AtkObject* d = object_of(dialog);
    if (!d) return;
    lib->object_notify_state_change(d, ATK_STATE_SHOWING, TRUE);
    add_window(d);
    if (active_dialog() == dialog) activate(dialog);
}

void accessible_hidden(HWND dialog) {
    if (!lib) return;
    if (AtkObject* d = object_of(dialog)) {
        lib->object_notify_state_change(d, ATK_STATE_SHOWING, FALSE);
        remove_window(d);
    }
}

void accessible_destroyed(HWND dialog) {
    waiting.erase(std::remove(waiting.begin(), waiting.end(), dialog), waiting.end());
    if (!lib) return;
    AtkObject* d = object_of(dialog);
    if (!d) return;
    remove_window(d);
    for (AtkObject* c : node_of(d)->children) {
        objects.erase(node_of(c)->window);
        node_of(c)->window = nullptr;
        lib->object_notify_state_change(c, ATK_STATE_DEFUNCT, TRUE);
        lib->object_unref(c);
    }
    node_of(d)->children.clear();
    node_of(d)->window = nullptr;
    objects.erase(dialog);
    told_focus.erase(dialog);
    lib->object_unref(d);
    // The dialog under it is active again.
    if (HWND active = active_dialog()) activate(active);
}

void accessible_text_changed(HWND w) {
    if (!lib) return;
    AtkObject* o = object_of(w);
    if (!o) return;
    Node* n = node_of(o);
    if (w->kind == WindowKind::dialog || !is_edit(w)) {
        lib->object_notify(reinterpret_cast<GObject*>(o), "accessible-name");
        if (w->kind == WindowKind::dialog) return;
    }
    std::string now = text_of(n);
    if (now == n->told_text) return;
    // What changed between the common start and end: removed from the old
    // text, inserted into the new one, so a typed character is told alone.
    std::string old = n->told_text;
    n->told_text = now;
    size_t head = 0;
    while (head < old.size() && head < now.size() && old[head] == now[head]) ++head;
    while (head > 0 && (static_cast<unsigned char>(old[head]) & 0xC0) == 0x80) --head;  // a character's start
    size_t tail = 0;
    while (tail < old.size() - head && tail < now.size() - head &&
           old[old.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    while (tail > 0 && (static_cast<unsigned char>(old[old.size() - tail]) & 0xC0) == 0x80) --tail;
    int at = char_count(old.substr(0, head));
    std::string removed = old.substr(head, old.size() - head - tail);
    std::string inserted = now.substr(head, now.size() - head - tail);
    if (!removed.empty())
        lib->signal_emit_by_name(o, "text-remove::system", at, char_count(removed), removed.c_str());
    if (!inserted.empty())
        lib->signal_emit_by_name(o, "text-insert::system", at, char_count(inserted), inserted.c_str());
}

void accessible_caret_moved(HWND edit, int chars) {
    if (!lib) return;
    if (AtkObject* o = object_of(edit)) lib->signal_emit_by_name(o, "text-caret-moved", chars);
}

void accessible_enabled_changed(HWND w) {
    if (!lib) return;
    AtkObject* o = object_of(w);
    if (!o) return;
    lib->object_notify_state_change(o, ATK_STATE_ENABLED, w->enabled);
    lib->object_notify_state_change(o, ATK_STATE_SENSITIVE, w->enabled);
    // A dialog enabled again after its modal child is active once more.
    if (w->kind == WindowKind::dialog && w->enabled && active_dialog() == w) activate(w);
}

void accessible_focus_changed(HWND dialog) {
    if (!lib) return;
    HWND before = told_focus.count(dialog) ? told_focus[dialog] : nullptr;
    if (before == dialog->focus || active_dialog() != dialog) return;
    told_focus[dialog] = dialog->focus;
    tell_focus(object_of(before), false);
    tell_focus(object_of(dialog->focus), true);
}

void accessible_message_box_opened(Fl_Window* box, const std::string& caption, const std::string& text,
                                   Fl_Widget* ok, bool* answered) {
    start_bridge();  // a message box before any window: now
    if (!lib || message_box) return;
    Node* n = new Node(Kind::message_box, nullptr, root);
    n->name = caption;
    n->description = text;
    n->widget = box;
    message_box = new_object(window_type, n);
    Node* label = new Node(Kind::message_text, nullptr, message_box);
    label->name = text;
    Node* button = new Node(Kind::message_ok, nullptr, message_box);
    button->name = "OK";
    button->widget = ok;
    button->answered = answered;
    n->children = {new_object(label_type, label), new_object(button_type, button)};
    add_window(message_box);
    lib->signal_emit_by_name(message_box, "activate");
    tell_focus(n->children[1], true);
}

void accessible_message_box_closed() {
    if (!lib || !message_box) return;
    AtkObject* box = message_box;
    message_box = nullptr;
    remove_window(box);
    for (AtkObject* c : node_of(box)->children) {
        node_of(c)->answered = nullptr;
        node_of(c)->widget = nullptr;
        lib->object_unref(c);
    }
    node_of(box)->children.clear();
    node_of(box)->widget = nullptr;
    lib->object_unref(box);
    if (HWND active = active_dialog()) activate(active);
}

}  // namespace desktop
}  // namespace platform
