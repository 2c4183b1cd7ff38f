// The few D-Bus messages needed are written and read here over the bus's
// socket: a D-Bus library (and the libraries under it) would add a MiB of
// memory and milliseconds to every program's start-up for two numbers.
#include "platform/posix/desktop_appearance.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// The socket of the session bus's first unix address, as a sockaddr; false
// when there is none to ask. An "autolaunch:" address would start a bus, so
// only an existing socket is used.
bool session_bus_socket(sockaddr_un& to, socklen_t& size) {
    std::string address;
    if (const char* a = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        address = a;
    } else if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        std::string path = std::string(runtime) + "/bus";
        struct stat st;
        if (!*runtime || stat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode)) return false;
        address = "unix:path=" + path;
    }
    address = address.substr(0, address.find(';'));
    if (address.compare(0, 5, "unix:") != 0) return false;
    std::string path;
    bool abstract = false;
    for (size_t at = 5; at < address.size();) {
        size_t end = address.find(',', at);
        if (end == std::string::npos) end = address.size();
        std::string pair = address.substr(at, end - at);
        at = end + 1;
        size_t eq = pair.find('=');
        if (eq == std::string::npos) continue;
        std::string key = pair.substr(0, eq), value;
        // Values are percent-escaped.
        for (size_t k = eq + 1; k < pair.size(); ++k) {
            if (pair[k] == '%' && k + 2 < pair.size()) {
                value += char(std::strtol(pair.substr(k + 1, 2).c_str(), nullptr, 16));
                k += 2;
            } else {
                value += pair[k];
            }
        }
        if (key == "path" || key == "abstract") path = value, abstract = key == "abstract";
    }
    if (path.empty() || path.size() + 1 > sizeof to.sun_path) return false;
    std::memset(&to, 0, sizeof to);
    to.sun_family = AF_UNIX;
    std::memcpy(to.sun_path + (abstract ? 1 : 0), path.data(), path.size());
    size = socklen_t(offsetof(sockaddr_un, sun_path) + path.size() + (abstract ? 1 : 0));
    return true;
}

// A message in the machine's own byte order, built field by field with
// D-Bus alignment (relative to the message's start).
class Writer {
public:
    std::string bytes;
    void align(size_t n) {
        while (bytes.size() % n) bytes += '\0';
    }
    void byte(char b) { bytes += b; }
    void u32(std::uint32_t v) {
        align(4);
        bytes.append(reinterpret_cast<const char*>(&v), 4);
    }
    void string(const std::string& s) {
        u32(std::uint32_t(s.size()));
        bytes += s;
        bytes += '\0';
    }
    void signature(const std::string& s) {
        bytes += char(s.size());
        bytes += s;
        bytes += '\0';
    }
    void set_u32(size_t at, std::uint32_t v) { std::memcpy(&bytes[at], &v, 4); }
};

bool big_endian_host() {
    const std::uint16_t one = 1;
    return *reinterpret_cast<const unsigned char*>(&one) == 0;
}

// A method call with `args` string arguments.
std::string method_call(std::uint32_t serial, const char* destination, const char* path, const char* interface,
                        const char* member, const std::string* args, int arg_count) {
    Writer m;
    m.byte(big_endian_host() ? 'B' : 'l');
    m.byte(1);  // method call
    m.byte(0);
    m.byte(1);  // protocol version
    m.u32(0);   // body length, below
    m.u32(serial);
    size_t fields_length = m.bytes.size();
    m.u32(0);
    size_t fields_start = m.bytes.size();
    auto field = [&](char code, const char* type, const std::string& value) {
        m.align(8);
        m.byte(code);
        m.signature(type);
        if (*type == 'g')
            m.signature(value);
        else
            m.string(value);
    };
    field(1, "o", path);
    field(2, "s", interface);
    field(3, "s", member);
    field(6, "s", destination);
    if (arg_count) field(8, "g", std::string(size_t(arg_count), 's'));
    m.set_u32(fields_length, std::uint32_t(m.bytes.size() - fields_start));
    m.align(8);
    size_t body_start = m.bytes.size();
    for (int k = 0; k < arg_count; ++k) m.string(args[k]);
    m.set_u32(4, std::uint32_t(m.bytes.size() - body_start));
    return m.bytes;
}

// The bus connection, every wait bounded by one deadline.
class Bus {
public:
    Bus(Clock::time_point end) : end_(end) {}
    ~Bus() {
        if (fd_ >= 0) close(fd_);
    }

    bool connect_and_authenticate(const sockaddr_un& to, socklen_t size) {
        fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (fd_ < 0) return false;
        if (connect(fd_, reinterpret_cast<const sockaddr*>(&to), size) != 0 &&
            (errno != EINPROGRESS && errno != EAGAIN))
            return false;
        // EXTERNAL authentication: the peer credentials of the socket, our
        // uid in hexadecimal digits of its decimal form.
        std::string uid = std::to_string(getuid()), hex;
        static const char digits[] = "0123456789abcdef";
        for (unsigned char c : uid) hex += digits[c >> 4], hex += digits[c & 15];
        if (!send(std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n")) return false;
        std::string line;
        while (line.find("\r\n") == std::string::npos) {
            char c[64];
            ssize_t got = receive(c, sizeof c);
            if (got <= 0) return false;
            line.append(c, size_t(got));
        }
        return line.compare(0, 3, "OK ") == 0 && send("BEGIN\r\n");
    }

    bool send(const std::string& data) {
        for (size_t sent = 0; sent < data.size();) {
            ssize_t n = ::send(fd_, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n > 0) {
                sent += size_t(n);
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
            if (!wait(POLLOUT)) return false;
        }
        return true;
    }

    // The next whole message: its type, reply serial (0 if none) and body
    // with the header's byte order; false at the deadline or on an error.
    struct Message {
        int type = 0;
        std::uint32_t reply_serial = 0;
        bool swap = false;
        std::string body;
    };
    bool next(Message& out) {
        std::string head;
        if (!read_exactly(head, 16)) return false;
        out.swap = (head[0] == 'B') != big_endian_host();
        out.type = head[1];
        std::uint32_t body_length = u32_at(head, 4, out.swap), fields_length = u32_at(head, 12, out.swap);
        if (body_length > (1u << 20) || fields_length > (1u << 20)) return false;
        size_t header_end = (16 + size_t(fields_length) + 7) / 8 * 8;
        std::string rest;
        if (!read_exactly(rest, header_end - 16 + body_length)) return false;
        std::string fields = head.substr(16) + rest.substr(0, fields_length);
        out.reply_serial = 0;
        // The header fields: (code, variant) structs aligned to 8 from the
        // message's start (offset 16 here is aligned already).
        for (size_t at = 0; at + 4 <= fields.size();) {
            at = (at + 7) / 8 * 8;
            if (at + 3 > fields.size()) break;
            char code = fields[at];
            size_t sig_length = static_cast<unsigned char>(fields[at + 1]);
            std::string type = fields.substr(at + 2, sig_length);
            at += 3 + sig_length;
            if (type == "u" || type == "i") {
                at = (at + 3) / 4 * 4;
                if (at + 4 > fields.size()) break;
                if (code == 5) out.reply_serial = u32_at(fields, at, out.swap);
                at += 4;
            } else if (type == "s" || type == "o") {
                at = (at + 3) / 4 * 4;
                if (at + 4 > fields.size()) break;
                at += 4 + u32_at(fields, at, out.swap) + 1;
            } else if (type == "g") {
                if (at >= fields.size()) break;
                at += 1 + static_cast<unsigned char>(fields[at]) + 1;
            } else {
                break;  // no other types in the header fields we read
            }
        }
        out.body = rest.substr(header_end - 16);
        return true;
    }

    static std::uint32_t u32_at(const std::string& s, size_t at, bool swap) {
        std::uint32_t v;
        std::memcpy(&v, s.data() + at, 4);
        return swap ? __builtin_bswap32(v) : v;
    }

private:
    bool wait(short events) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end_ - Clock::now()).count();
        if (left <= 0) return false;
        pollfd p{fd_, events, 0};
        return poll(&p, 1, int(left)) > 0 && !(p.revents & (POLLERR | POLLNVAL));
    }
    ssize_t receive(char* buffer, size_t size) {
        for (;;) {
            ssize_t n = recv(fd_, buffer, size, 0);
            if (n >= 0) return n;
            if (errno != EAGAIN && errno != EINTR) return -1;
            if (!wait(POLLIN)) return -1;
        }
    }
    bool read_exactly(std::string& out, size_t n) {
        out.resize(n);
        for (size_t got = 0; got < n;) {
            ssize_t r = receive(&out[got], n - got);
            if (r <= 0) return false;
            got += size_t(r);
        }
        return true;
    }

    int fd_ = -1;
    Clock::time_point end_;
};

// The uint32 in a reply body of signature "v", inside at most two variants.
bool uint32_in_variants(const Bus::Message& m, std::uint32_t& value) {
    const std::string& b = m.body;
    size_t at = 0;
    for (int depth = 0; depth < 3; ++depth) {
        if (at + 2 > b.size()) return false;
        size_t length = static_cast<unsigned char>(b[at]);
        std::string type = b.substr(at + 1, length);
        at += 2 + length;
        if (type == "v") continue;
        if (type != "u") return false;
        at = (at + 3) / 4 * 4;
        if (at + 4 > b.size()) return false;
        value = Bus::u32_at(b, at, m.swap);
        return true;
    }
    return false;
}

constexpr int method_return = 2, error_reply = 3;

}  // namespace

DesktopAppearance read_desktop_appearance(int budget_ms) {
    DesktopAppearance appearance;
    sockaddr_un to;
    socklen_t size = 0;
    if (!session_bus_socket(to, size)) return appearance;
    Bus bus(Clock::now() + std::chrono::milliseconds(budget_ms));
    if (!bus.connect_and_authenticate(to, size)) return appearance;

    // Hello first, then both settings; ReadOne, else the older Read for
    // what ReadOne did not answer.
    const char* keys[] = {"color-scheme", "contrast"};
    std::uint32_t values[2] = {0, 0};
    bool known[2] = {false, false};
    std::string calls = method_call(1, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                    "Hello", nullptr, 0);
    std::uint32_t serial = 1;
    for (const char* method : {"ReadOne", "Read"}) {
        std::uint32_t first = serial + 1;
        int asked = 0;
        for (int k = 0; k < 2; ++k) {
            ++serial;
            if (known[k]) continue;
            const std::string args[] = {"org.freedesktop.appearance", keys[k]};
            calls += method_call(serial, "org.freedesktop.portal.Desktop", "/org/freedesktop/portal/desktop",
                                 "org.freedesktop.portal.Settings", method, args, 2);
            ++asked;
        }
        if (!asked || !bus.send(calls)) break;
        calls.clear();
        for (int answered = 0; answered < asked;) {
            Bus::Message m;
            if (!bus.next(m)) return appearance;
            if (m.type != method_return && m.type != error_reply) continue;
            if (m.reply_serial < first || m.reply_serial > serial) continue;  // Hello's reply
            ++answered;
            int k = int(m.reply_serial - first);
            if (m.type == method_return) known[k] = uint32_in_variants(m, values[k]);
        }
    }
    if (known[0]) appearance.colour_preference = int(values[0]);
    if (known[1]) appearance.high_contrast = values[1] == 1;
    return appearance;
}

}  // namespace platform
