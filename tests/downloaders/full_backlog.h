// A listener on 127.0.0.1 that never accepts, its queue already full: the
// kernel drops every further connection's opening, so a connection to it
// is never completed, neither accepted nor refused.
#pragma once

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

class FullBacklog {
public:
    FullBacklog() {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&a), size) != 0 || listen(listener_, 0) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &size) != 0)
            return;
        // Connections that complete until the queue holds more than its
        // limit, as the listener's own counts say.
        while (!full()) {
            int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
            fillers_.push_back(s);
            if (connect(s, reinterpret_cast<sockaddr*>(&a), size) != 0 && errno != EINPROGRESS) return;
            pollfd p{s, POLLOUT, 0};
            if (poll(&p, 1, -1) != 1 || fillers_.size() > 64) return;
        }
        port_ = ntohs(a.sin_port);
    }
    ~FullBacklog() {
        for (int s : fillers_) close(s);
        close(listener_);
    }
    FullBacklog(const FullBacklog&) = delete;
    FullBacklog& operator=(const FullBacklog&) = delete;

    // 0 when no such listener could be made.
    int port() const { return port_; }

private:
    bool full() const {
        // A listener's TCP_INFO: the queue's length and its limit.
        tcp_info info{};
        socklen_t size = sizeof info;
        return getsockopt(listener_, IPPROTO_TCP, TCP_INFO, &info, &size) == 0 && info.tcpi_unacked > info.tcpi_sacked;
    }

    int listener_ = -1;
    int port_ = 0;
    std::vector<int> fillers_;
};
