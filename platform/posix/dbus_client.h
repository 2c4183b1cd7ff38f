// A small client of a D-Bus message bus over its unix socket: EXTERNAL
// authentication, Hello, method calls and their replies, signals. A D-Bus
// library (and the libraries under it) would add a MiB of memory and
// milliseconds to every program's start for the few messages the suite
// speaks. Every wait is bounded by a deadline, every line and message read
// by a size.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace dbus {

using Clock = std::chrono::steady_clock;

// A bus's socket: a file path, or a name in the abstract namespace.
struct SocketAddress {
    std::string path;
    bool abstract = false;
};

// The socket of a bus address's first entry, when that entry is
// "unix:path=…" naming an existing socket or "unix:abstract=…"; false for
// any other transport ("autolaunch:" would start a bus), so nothing is ever
// launched to answer.
bool unix_socket_of(const std::string& address, SocketAddress& out);
// The same socket as an address of one entry, for a library that would
// otherwise look further ("unix:path=/run/…").
std::string address_of(const SocketAddress& socket);
// The session bus: DBUS_SESSION_BUS_ADDRESS, else $XDG_RUNTIME_DIR/bus.
bool session_bus(SocketAddress& out);

enum MessageType { method_call = 1, method_return = 2, error_reply = 3, signal = 4 };
constexpr std::uint8_t no_auto_start = 2;  // header flag: start no service to answer

struct Message {
    int type = 0;
    std::uint32_t serial = 0, reply_serial = 0;
    std::string path, interface, member, error_name, signature;
    bool swap = false;  // its byte order differs from the machine's
    std::string body;
};

// Takes the first message of what a bus has sent (after the
// authentication) off the front of `buffer`: whole, partial (more bytes are
// needed) or bad (no message; the connection is of no further use). A
// message announced larger than a MiB is bad.
enum class MessageParse { whole, partial, bad };
MessageParse take_message(std::string& buffer, Message& out);

// Takes the bus's answer to the authentication off the front of `buffer`:
// whole when it is a line "OK <guid>", partial while its line end has not
// come, bad for any other line or one longer than 512 bytes (a bus that
// never ends its line is refused, not waited for).
MessageParse take_auth_reply(std::string& buffer);

// The most messages passed over while waiting for one reply: a bus that
// sends signals without pause is given up on, not read for ever.
constexpr int max_skipped_messages = 64;

// Reads values of a body (or the header fields) in order, with D-Bus
// alignment: offsets count from an 8-aligned start. Any read past the end
// or of a malformed value fails, and every later read fails too.
class Reader {
public:
    Reader(const std::string& bytes, bool swap, size_t at = 0) : b_(bytes), swap_(swap), at_(at) {}
    bool byte(std::uint8_t& v);
    bool u32(std::uint32_t& v);
    bool boolean(bool& v);
    bool string(std::string& v);     // s, o
    bool signature(std::string& v);  // g, and a variant's type
    // Passes over one complete value of the type `type` points at,
    // advancing `type` past it.
    bool skip(const char*& type, int depth = 0);
    // The boolean entries of an a{sv}, the others passed over.
    bool boolean_properties(std::vector<std::pair<std::string, bool>>& out);
    bool align(size_t n);
    bool ok() const { return ok_; }
    bool done() const { return !ok_ || at_ >= b_.size(); }

private:
    bool need(size_t n);
    const std::string& b_;
    bool swap_;
    size_t at_;
    bool ok_ = true;
};

// One connection to a bus. Calls queued before the bus has accepted the
// authentication go out once it has; replies and signals are read whole
// into a buffer, so they can be taken while waiting with a deadline or, in
// an event loop, as the socket becomes readable.
class Connection {
public:
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection();

    // Connects and sends the authentication and Hello (serial 1); false
    // when the socket cannot be reached.
    bool open(const SocketAddress& socket);
    // Queues a method call with string arguments; its serial.
    std::uint32_t call(const char* destination, const char* path, const char* interface, const char* member,
                       const std::vector<std::string>& args = {}, std::uint8_t flags = 0);
    // The next message, waiting until `deadline` at most: the deadline is
    // checked before every read, so a bus that keeps sending cannot hold
    // the caller. False at the deadline or when the connection failed.
    bool next(Message& out, Clock::time_point deadline);
    // Waits for the reply to call `serial`, passing over other messages (at
    // most max_skipped_messages of them).
    bool reply(std::uint32_t serial, Message& out, Clock::time_point deadline);
    // Without waiting: a message already read, or one read now from what
    // the socket holds (a bounded amount). False when none is whole yet;
    // failed() then tells whether one ever will be.
    bool next_ready(Message& out);

    int fd() const { return fd_; }
    bool failed() const { return failed_; }
    void close();

private:
    MessageParse parse(Message& out);
    bool flush();
    long read_some();  // bytes read, 0 when none are ready, -1 when the connection ended
    bool fail();

    int fd_ = -1;
    bool failed_ = false, authenticated_ = false;
    std::uint32_t serial_ = 0;
    std::string in_, out_, queued_;
};

}  // namespace dbus
}  // namespace platform
