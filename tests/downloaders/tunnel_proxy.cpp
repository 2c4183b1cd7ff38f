#include "tunnel_proxy.h"

#include "loopback_server.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <utility>

namespace {

constexpr int poll_interval_ms = 50;

// A connection to `authority` ("host:port"), -1 when none can be made.
int connected_to(const std::string& authority) {
    size_t colon = authority.rfind(':');
    if (colon == std::string::npos) return -1;
    addrinfo hints{};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(authority.substr(0, colon).c_str(), authority.substr(colon + 1).c_str(), &hints, &found) != 0)
        return -1;
    int fd = socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd >= 0 && connect(fd, found->ai_addr, found->ai_addrlen) != 0) {
        close(fd);
        fd = -1;
    }
    freeaddrinfo(found);
    return fd;
}

bool send_all(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
        if (sent <= 0) return false;
        data += sent;
        size -= size_t(sent);
    }
    return true;
}

}  // namespace

TunnelProxy::TunnelProxy(std::string stray) : stray_(std::move(stray)) {
    listener_ = bound_socket(port_);
    if (listener_ < 0 || listen(listener_, 8) != 0) return;
    thread_ = std::thread([this] { serve(); });
}

TunnelProxy::~TunnelProxy() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
}

std::vector<std::string> TunnelProxy::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

void TunnelProxy::serve() {
    while (!stopping_) {
        int client = accept_waiting(listener_);
        if (client < 0) continue;
        tunnel(client);
        close(client);
    }
}

void TunnelProxy::tunnel(int client) {
    std::string head;
    char data[16384];
    while (head.find("\r\n\r\n") == std::string::npos) {
        pollfd p{client, POLLIN, 0};
        if (stopping_) return;
        if (poll(&p, 1, poll_interval_ms) <= 0) continue;
        ssize_t got = recv(client, data, sizeof data, 0);
        if (got <= 0) return;
        head.append(data, size_t(got));
    }
    std::string line = head.substr(0, head.find("\r\n"));
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(line);
    }
    int server = line.compare(0, 8, "CONNECT ") == 0 ? connected_to(line.substr(8, line.find(' ', 8) - 8)) : -1;
    if (server < 0) {
        const char refused[] = "HTTP/1.1 502 Bad Gateway\r\nContent-Length: 0\r\n\r\n";
        send_all(client, refused, sizeof refused - 1);
        return;
    }
    const std::string established = "HTTP/1.1 200 Connection established\r\n\r\n" + stray_;
    if (send_all(client, established.data(), established.size())) {
        pollfd ends[2] = {{client, POLLIN, 0}, {server, POLLIN, 0}};
        while (!stopping_) {
            if (poll(ends, 2, poll_interval_ms) <= 0) continue;
            bool open = true;
            for (int k = 0; k < 2 && open; ++k) {
                if (!(ends[k].revents & (POLLIN | POLLHUP | POLLERR))) continue;
                ssize_t got = recv(ends[k].fd, data, sizeof data, 0);
                open = got > 0 && send_all(ends[1 - k].fd, data, size_t(got));
            }
            if (!open) break;
        }
    }
    close(server);
}
