#include "loopback_server.h"

#include <algorithm>
#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int poll_interval_ms = 50;
constexpr int request_timeout_ms = 60000;  // a safety net, long enough for a loaded machine

int bound_socket(int& port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t size = sizeof address;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (fd >= 0) close(fd);
        port = 0;
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

void send_all(int fd, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        ssize_t k = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (k <= 0) return;
        sent += size_t(k);
    }
}

// The request's head, up to the blank line; "" when none arrives in time.
std::string read_head(int fd) {
    std::string head;
    char buffer[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, request_timeout_ms) <= 0) return "";
        ssize_t k = recv(fd, buffer, sizeof buffer, 0);
        if (k <= 0) return "";
        head.append(buffer, size_t(k));
    }
    return head;
}

}  // namespace

LoopbackServer::LoopbackServer() {
    listener_ = bound_socket(port_);
    if (listener_ >= 0 && listen(listener_, 16) == 0) thread_ = std::thread([this] { serve(); });
}

LoopbackServer::~LoopbackServer() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
}

std::string LoopbackServer::base_url() const { return "http://127.0.0.1:" + std::to_string(port_); }

void LoopbackServer::reply(const std::string& target, std::vector<CannedReply> replies) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[target] = std::move(replies);
    served_[target] = 0;
}

std::vector<std::string> LoopbackServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void LoopbackServer::serve() {
    while (!stopping_) {
        pollfd p{listener_, POLLIN, 0};
        if (poll(&p, 1, poll_interval_ms) <= 0) continue;
        int connection = accept(listener_, nullptr, nullptr);
        if (connection < 0) continue;
        answer(connection);
        close(connection);
    }
}

void LoopbackServer::answer(int connection) {
    std::string head = read_head(connection);
    // "GET <target> HTTP/1.1"
    size_t first = head.find(' '), second = head.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos) return;
    std::string target = head.substr(first + 1, second - first - 1);

    CannedReply r = status(404, "no such path");
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(target);
        auto it = replies_.find(target);
        if (it != replies_.end() && !it->second.empty()) {
            size_t& n = served_[target];
            r = it->second[std::min(n, it->second.size() - 1)];
            ++n;
        }
    }
    size_t length = r.claimed_length > r.body.size() ? r.claimed_length : r.body.size();
    std::string reply = !r.raw.empty() ? r.raw
                                       : "HTTP/1.1 " + std::to_string(r.status) + " Canned\r\n" +
                                             "Content-Length: " + std::to_string(length) + "\r\n" +
                                             (r.location.empty() ? "" : "Location: " + r.location + "\r\n") +
                                             "Connection: close\r\n\r\n" + r.body;
    send_all(connection, reply);
    if (r.after != AfterReply::close) keep_sending(connection, r.after);
}

// Holds, drips or streams on `connection` until the client closes it, a send
// fails or the server stops.
void LoopbackServer::keep_sending(int connection, AfterReply after) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++open_transfers_;
    }
    transfer_open_.notify_all();
    const std::string chunk = after == AfterReply::stream ? std::string(4096, 's') : std::string(1, 'd');
    int interval_ms = after == AfterReply::drip ? 20 : after == AfterReply::stream ? 10 : poll_interval_ms;
    char buffer[4096];
    while (!stopping_) {
        pollfd p{connection, POLLIN, 0};
        int ready = poll(&p, 1, interval_ms);
        // Readable: the client's end closed (or it sent more than we read).
        if (ready > 0 && recv(connection, buffer, sizeof buffer, MSG_DONTWAIT) <= 0) return;
        if (after == AfterReply::hold) continue;
        if (send(connection, chunk.data(), chunk.size(), MSG_NOSIGNAL) <= 0) return;
    }
}

bool LoopbackServer::wait_for_open_transfer(int seconds) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return transfer_open_.wait_for(lock, std::chrono::seconds(seconds), [this] { return open_transfers_ > 0; });
}

int refused_port() {
    int port = 0;
    int fd = bound_socket(port);
    if (fd >= 0) close(fd);
    return port;
}
