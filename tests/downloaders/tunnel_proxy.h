// A small tunnelling proxy on 127.0.0.1 for the download tests: it answers
// each "CONNECT host:port" with a connection to that server (by the names
// the test's process resolves) and relays the bytes both ways, one client
// at a time, from construction to destruction. `stray` is sent right after
// its 200, in the same write, as a faulty proxy would.
#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TunnelProxy {
public:
    explicit TunnelProxy(std::string stray = "");
    ~TunnelProxy();
    TunnelProxy(const TunnelProxy&) = delete;
    TunnelProxy& operator=(const TunnelProxy&) = delete;

    bool listening() const { return thread_.joinable(); }
    int port() const { return port_; }
    // The first line of each request received, in order.
    std::vector<std::string> requests() const;

private:
    void serve();
    void tunnel(int client);

    std::string stray_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::thread thread_;
};
