// Any bytes as what a bus sends: when the input's first byte has its top
// bit set, the authentication's answer line first, then the messages.
// Both are taken off the front whole or not at all, never read past the
// bytes given, and the same however the bytes arrive in pieces (the first
// byte's low bits set the piece size of the second reading); each body is
// then read by its own signature, an a{sv} for its boolean entries and a
// "v" as the settings portal reads its answer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/posix/dbus_client.h"
#include "platform/posix/desktop_appearance.h"

namespace {

using platform::dbus::Message;
using platform::dbus::MessageParse;

struct Reading {
    std::vector<Message> messages;
    MessageParse last = MessageParse::partial;
};

bool same(const Message& a, const Message& b) {
    return a.type == b.type && a.serial == b.serial && a.reply_serial == b.reply_serial && a.path == b.path &&
           a.interface == b.interface && a.member == b.member && a.error_name == b.error_name &&
           a.signature == b.signature && a.swap == b.swap && a.body == b.body;
}

Reading read_messages(const char* data, size_t size, size_t piece, bool authenticate) {
    Reading r;
    std::string buffer;
    for (size_t k = 0; k < size && r.last != MessageParse::bad; k += piece) {
        buffer.append(data + k, std::min(piece, size - k));
        if (authenticate) {
            r.last = platform::dbus::take_auth_reply(buffer);
            if (r.last != MessageParse::whole) continue;
            authenticate = false;
        }
        Message m;
        while ((r.last = platform::dbus::take_message(buffer, m)) == MessageParse::whole) r.messages.push_back(m);
    }
    return r;
}

void read_body(const Message& m) {
    platform::dbus::Reader r(m.body, m.swap);
    const char* type = m.signature.c_str();
    while (*type && r.skip(type)) {
    }
    platform::dbus::Reader properties(m.body, m.swap);
    std::vector<std::pair<std::string, bool>> found;
    if (m.signature == "a{sv}") properties.boolean_properties(found);
    std::uint32_t setting;
    if (m.signature == "v") platform::portal_setting_value(m.body, m.swap, setting);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char* bytes = reinterpret_cast<const char*>(data + 1);
    const bool authenticate = data[0] & 0x80;
    const Reading whole = read_messages(bytes, size - 1, size - 1 ? size - 1 : 1, authenticate);
    const Reading pieces = read_messages(bytes, size - 1, size_t(data[0] % 13) + 1, authenticate);
    if (whole.last != pieces.last || whole.messages.size() != pieces.messages.size()) std::abort();
    for (size_t k = 0; k < whole.messages.size(); ++k) {
        if (!same(whole.messages[k], pieces.messages[k]) || whole.messages[k].body.size() > size) std::abort();
        read_body(whole.messages[k]);
    }
    return 0;
}
