// A small HTTP server on 127.0.0.1 for the downloaders' tests: it listens on
// an ephemeral port from construction to destruction and answers each
// request target (path and query) with canned replies.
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
};

struct CannedReply {
    int status = 200;
    std::string body;
    std::string location;       // Location header, for redirects
    size_t claimed_length = 0;  // a Content-Length above the body's: the reply is cut off
    std::string raw;            // when set, sent exactly instead of a composed reply
    AfterReply after = AfterReply::close;
};

inline CannedReply ok(const std::string& body) { return {200, body, "", 0, "", AfterReply::close}; }
inline CannedReply status(int code, const std::string& body) { return {code, body, "", 0, "", AfterReply::close}; }
inline CannedReply redirect(int code, const std::string& to) { return {code, "", to, 0, "", AfterReply::close}; }
// Sends `body` but announces `claimed_length` bytes, then closes.
inline CannedReply cut_off(const std::string& body, size_t claimed_length) {
    return {200, body, "", claimed_length, "", AfterReply::close};
}
// Sends `bytes` as they are, whatever they are.
inline CannedReply raw_reply(const std::string& bytes) { return {0, "", "", 0, bytes, AfterReply::close}; }
// `reply`, then `after` in place of closing.
inline CannedReply then(CannedReply reply, AfterReply after) {
    reply.after = after;
    return reply;
}

class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // "http://127.0.0.1:<port>"
    std::string base_url() const;
    // The replies to `target`, one per request in order; the last repeats.
    // Targets without replies get a 404.
    void reply(const std::string& target, std::vector<CannedReply> replies);
    // The request targets received so far, in order.
    std::vector<std::string> requests() const;
    // Waits until a reply has been sent and its connection is held, dripped
    // or streamed (the client is mid-transfer); false after `seconds`.
    bool wait_for_open_transfer(int seconds) const;

private:
    void serve();
    void answer(int connection);
    void keep_sending(int connection, AfterReply after);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    mutable std::condition_variable transfer_open_;
    int open_transfers_ = 0;
    std::map<std::string, std::vector<CannedReply>> replies_;
    std::map<std::string, size_t> served_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// A loopback port on which nothing listens: connections are refused.
int refused_port();
