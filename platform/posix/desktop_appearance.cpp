// libdbus is loaded only when a session bus exists, so programs on a
// machine without one start as fast as before, and nothing of it is linked
// into them.
#include "platform/posix/desktop_appearance.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

// The few libdbus calls used, by their documented C signatures; its
// handles stay opaque.
struct DBus {
    void* (*connection_open_private)(const char*, void*);
    void (*connection_close)(void*);
    void (*connection_unref)(void*);
    void* (*message_new_method_call)(const char*, const char*, const char*, const char*);
    int (*message_append_args)(void*, int, ...);
    void* (*send_with_reply_and_block)(void*, void*, int, void*);
    void (*message_unref)(void*);
    int (*iter_init)(void*, void*);
    int (*iter_get_arg_type)(void*);
    void (*iter_recurse)(void*, void*);
    void (*iter_get_basic)(void*, void*);

    bool load() {
        void* lib = dlopen("libdbus-1.so.3", RTLD_LAZY | RTLD_LOCAL);
        if (!lib) return false;
        struct Symbol {
            void* target;
            const char* name;
        };
        const Symbol symbols[] = {
            {&connection_open_private, "dbus_connection_open_private"},
            {&connection_close, "dbus_connection_close"},
            {&connection_unref, "dbus_connection_unref"},
            {&message_new_method_call, "dbus_message_new_method_call"},
            {&message_append_args, "dbus_message_append_args"},
            {&send_with_reply_and_block, "dbus_connection_send_with_reply_and_block"},
            {&message_unref, "dbus_message_unref"},
            {&iter_init, "dbus_message_iter_init"},
            {&iter_get_arg_type, "dbus_message_iter_get_arg_type"},
            {&iter_recurse, "dbus_message_iter_recurse"},
            {&iter_get_basic, "dbus_message_iter_get_basic"},
        };
        for (const Symbol& s : symbols) {
            void* f = dlsym(lib, s.name);
            if (!f) return false;
            std::memcpy(s.target, &f, sizeof f);
        }
        return true;
    }
};

constexpr int type_string = 's', type_uint32 = 'u', type_variant = 'v', type_invalid = 0;

// Room for libdbus's message iterator, which callers allocate (it is far
// smaller).
struct alignas(16) Iter {
    unsigned char bytes[256];
};

// The session bus's unix-socket address, or "" when there is none to ask.
std::string session_bus_address() {
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        std::string address = a;
        // Only a socket that exists already: an "autolaunch:" address would
        // start a bus.
        return address.compare(0, 5, "unix:") == 0 ? address : "";
    }
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return "";
    std::string path = std::string(runtime) + "/bus";
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return "";
    return "unix:path=" + path;
}

class Portal {
public:
    Portal(DBus& dbus, void* connection, int budget_ms)
        : dbus_(dbus), connection_(connection),
          end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(budget_ms)) {}

    // The bus wants Hello before any other call.
    bool hello() {
        void* reply = call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "Hello",
                           nullptr, nullptr);
        if (!reply) return false;
        dbus_.message_unref(reply);
        return true;
    }

    // One uint32 setting of the appearance namespace; false when unanswered.
    bool read(const char* key, std::uint32_t& value) {
        // ReadOne answers the value in a variant; the older Read answers it
        // in a variant inside a variant.
        for (const char* method : {"ReadOne", "Read"}) {
            void* reply = call("org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                               "org.freedesktop.portal.Settings", method, "org.freedesktop.appearance", key);
            if (!reply) {
                if (std::chrono::steady_clock::now() >= end_) return false;
                continue;
            }
            bool found = uint32_of(reply, value);
            dbus_.message_unref(reply);
            return found;
        }
        return false;
    }

private:
    void* call(const char* destination, const char* path, const char* interface, const char* method,
               const char* first, const char* second) {
        int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(end_ - std::chrono::steady_clock::now())
                           .count());
        if (left <= 0) return nullptr;
        void* message = dbus_.message_new_method_call(destination, path, interface, method);
        if (!message) return nullptr;
        if (first) dbus_.message_append_args(message, type_string, &first, type_string, &second, type_invalid);
        void* reply = dbus_.send_with_reply_and_block(connection_, message, left, nullptr);
        dbus_.message_unref(message);
        return reply;
    }

    bool uint32_of(void* reply, std::uint32_t& value) {
        // The value, in at most two variants.
        Iter iters[3];
        if (!dbus_.iter_init(reply, &iters[0])) return false;
        int depth = 0;
        while (depth < 2 && dbus_.iter_get_arg_type(&iters[depth]) == type_variant) {
            dbus_.iter_recurse(&iters[depth], &iters[depth + 1]);
            ++depth;
        }
        if (dbus_.iter_get_arg_type(&iters[depth]) != type_uint32) return false;
        dbus_.iter_get_basic(&iters[depth], &value);
        return true;
    }

    DBus& dbus_;
    void* connection_;
    std::chrono::steady_clock::time_point end_;
};

}  // namespace

DesktopAppearance read_desktop_appearance(int budget_ms) {
    DesktopAppearance appearance;
    std::string address = session_bus_address();
    if (address.empty()) return appearance;
    static DBus dbus;
    static bool loaded = dbus.load();
    if (!loaded) return appearance;
    void* connection = dbus.connection_open_private(address.c_str(), nullptr);
    if (!connection) return appearance;
    {
        Portal portal(dbus, connection, budget_ms);
        std::uint32_t value = 0;
        if (portal.hello()) {
            if (portal.read("color-scheme", value)) appearance.colour_preference = int(value);
            if (portal.read("contrast", value)) appearance.high_contrast = value == 1;
        }
    }
    dbus.connection_close(connection);
    dbus.connection_unref(connection);
    return appearance;
}

}  // namespace platform
