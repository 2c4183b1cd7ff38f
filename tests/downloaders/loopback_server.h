// A small HTTP server on 127.0.0.1 for the downloaders' tests: it listens on
// an ephemeral port from construction to destruction and answers each
// request target (path and query) with canned replies, in plain HTTP or
// inside TLS.
#pragma once

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What the server does once a reply's bytes are sent.
enum class AfterReply {
    close,   // closes the connection
    hold,    // keeps it open, silent, until the client goes
    drip,    // sends one more byte every 20 ms, for ever
    stream,  // sends 4 KiB every 10 ms, for ever: fast, but never done
    flood,   // sends 64 KiB chunks as fast as the client takes them, for ever
    reset,   // resets the connection (TCP RST) instead of closing it
    // Over TLS: closes the TCP connection with no closing notice first.
    tcp_close,
    // Over TLS: sends the closing notice, then holds the TCP connection
    // open, silent, until the client goes.
    notify_and_hold,
};

struct CannedReply {
    int status = 200;
    std::string body;
    std::string location;       // Location header, for redirects
    size_t claimed_length = 0;  // a Content-Length above the body's: the reply is cut off
    std::string raw;            // when set, sent exactly instead of a composed reply
    AfterReply after = AfterReply::close;
    std::string repeated;  // when set, what `after` sends again and again
    // Over TLS: the reply's bytes go to the socket as they are, outside TLS.
    bool outside_tls = false;
    // Over TLS 1.2 (ServerSetup::tls12): asks the client to renegotiate
    // before replying, and replies once the new handshake is done.
    bool renegotiate_first = false;
};

inline CannedReply ok(const std::string& body) { return {200, body, "", 0, "", AfterReply::close, ""}; }
inline CannedReply status(int code, const std::string& body) { return {code, body, "", 0, "", AfterReply::close, ""}; }
inline CannedReply redirect(int code, const std::string& to) { return {code, "", to, 0, "", AfterReply::close, ""}; }
// Sends `body` but announces `claimed_length` bytes, then closes.
inline CannedReply cut_off(const std::string& body, size_t claimed_length) {
    return {200, body, "", claimed_length, "", AfterReply::close, ""};
}
// Sends `bytes` as they are, whatever they are.
inline CannedReply raw_reply(const std::string& bytes) { return {0, "", "", 0, bytes, AfterReply::close, ""}; }
// `reply`, then `after` in place of closing.
inline CannedReply then(CannedReply reply, AfterReply after) {
    reply.after = after;
    return reply;
}
// `reply`, then `repeated` sent by `after` for ever.
inline CannedReply then(CannedReply reply, AfterReply after, const std::string& repeated) {
    reply.after = after;
    reply.repeated = repeated;
    return reply;
}

// How the server speaks on each connection.
enum class Transport {
    http,     // plain HTTP; a request that does not begin like one gets a 400 at once
    https,    // HTTP inside TLS, with the certificate given
    hang_up,  // reads the client's first bytes (its TLS hello) and closes
    // reads the client's TLS hello, answers it with ServerSetup::greeting
    // (no TLS at all) and holds the connection, silent, until the client goes
    not_tls,
};

struct ServerSetup {
    Transport transport = Transport::http;
    std::string certificate_file;  // PEM, for https: the chain the server sends
    std::string key_file;          // PEM, for https
    int port = 0;                  // 0: an ephemeral port
    std::string greeting;          // for not_tls: what comes back instead of a ServerHello
    bool tls12 = false;            // for https: TLS 1.2 at most
    bool asks_client_certificate = false;  // for https: asks for one, but serves without
};

struct ssl_ctx_st;

class LoopbackServer {
public:
    explicit LoopbackServer(const ServerSetup& setup = {});
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // False when the port or the certificate could not be taken up.
    bool listening() const { return thread_.joinable(); }
    int port() const { return port_; }
    // "http://127.0.0.1:<port>", or https for the TLS transports
    std::string base_url() const;
    // The replies to `target`, one per request in order; the last repeats.
    // Targets without replies get a 404.
    void reply(const std::string& target, std::vector<CannedReply> replies);
    // The request targets received so far, in order.
    std::vector<std::string> requests() const;
    // The Host header of each request, and the name each client asked for
    // in its TLS handshake (server name indication; "" for none), in order.
    std::vector<std::string> host_headers() const;
    std::vector<std::string> server_names() const;
    // Waits until a reply has been sent and its connection is held, dripped
    // or streamed (the client is mid-transfer); false after `seconds`.
    bool wait_for_open_transfer(int seconds) const;
    // Waits until the client has left a held, dripped or streamed transfer;
    // how long it stayed after the reply's bytes were sent (ms), -1 when no
    // such transfer ended within `seconds`.
    long long wait_for_transfer_end(int seconds) const;

private:
    struct Connection;
    void serve();
    void answer(Connection& connection);
    void keep_sending(Connection& connection, AfterReply after, const std::string& repeated);

    Transport transport_;
    std::string greeting_;
    ssl_ctx_st* tls_ = nullptr;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable transfer_open_;
    int open_transfers_ = 0;
    std::vector<long long> transfer_ms_;  // of each ended held, dripped or streamed transfer
    std::map<std::string, std::vector<CannedReply>> replies_;
    std::map<std::string, size_t> served_;
    std::vector<std::string> requests_;
    std::vector<std::string> host_headers_;
    std::vector<std::string> server_names_;
    std::thread thread_;
};

// A socket bound to `port` on the loopback interface (0: an ephemeral one,
// whose number `port` then holds); -1 when it cannot be had. `shared`:
// SO_REUSEADDR, for a listener; a socket that only holds a number takes it
// alone.
int bound_socket(int& port, bool shared = true);

// The next connection to a listening socket, not inherited, waiting for it
// no longer than a short poll; -1 when none came, so that a serving loop
// sees in time that it is to stop.
int accept_waiting(int listener);

// A loopback port on which nothing listens: connections are refused. The
// port stays bound (never listening) for the process's life, so no other
// program can take its number.
int refused_port();
