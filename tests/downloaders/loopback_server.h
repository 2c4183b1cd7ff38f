// A small HTTP server on 127.0.0.1 for the downloaders' tests: it listens on
// an ephemeral port from construction to destruction and answers each
// request target (path and query) with canned replies.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct CannedReply {
    int status = 200;
    std::string body;
    std::string location;       // Location header, for redirects
    size_t claimed_length = 0;  // a Content-Length above the body's: the reply is cut off
};

inline CannedReply ok(const std::string& body) { return {200, body, "", 0}; }
inline CannedReply status(int code, const std::string& body) { return {code, body, "", 0}; }
inline CannedReply redirect(int code, const std::string& to) { return {code, "", to, 0}; }
// Sends `body` but announces `claimed_length` bytes, then closes.
inline CannedReply cut_off(const std::string& body, size_t claimed_length) { return {200, body, "", claimed_length}; }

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

private:
    void serve();
    void answer(int connection);

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<CannedReply>> replies_;
    std::map<std::string, size_t> served_;
    std::vector<std::string> requests_;
    std::thread thread_;
};

// A loopback port on which nothing listens: connections are refused.
int refused_port();
