#include "loopback_server.h"

#include <algorithm>
#include <cctype>
#include <chrono>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

constexpr int poll_interval_ms = 50;
constexpr int request_timeout_ms = 60000;  // a safety net, long enough for a loaded machine

// Any client certificate, or none, will do.
int accept_any(int, X509_STORE_CTX*) { return 1; }

SSL_CTX* tls_context(const ServerSetup& setup) {
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (context && setup.tls12) SSL_CTX_set_max_proto_version(context, TLS1_2_VERSION);
    if (context && setup.asks_client_certificate) {
        SSL_CTX_set_verify(context, SSL_VERIFY_PEER, accept_any);
        // Naming the issuers it would take, as servers that ask do.
        SSL_CTX_set_client_CA_list(context, SSL_load_client_CA_file(setup.certificate_file.c_str()));
    }
    if (context && SSL_CTX_use_certificate_chain_file(context, setup.certificate_file.c_str()) == 1 &&
        SSL_CTX_use_PrivateKey_file(context, setup.key_file.c_str(), SSL_FILETYPE_PEM) == 1)
        return context;
    SSL_CTX_free(context);
    return nullptr;
}

// The value of header `name` (lower case) in a request's head, "" if none.
std::string header_value(const std::string& head, const std::string& name) {
    for (size_t line = head.find("\r\n"); line != std::string::npos; line = head.find("\r\n", line + 2)) {
        size_t colon = head.find(':', line + 2), end = head.find("\r\n", line + 2);
        if (colon == std::string::npos || colon > end) continue;
        std::string key = head.substr(line + 2, colon - line - 2);
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (key != name) continue;
        size_t start = head.find_first_not_of(' ', colon + 1);
        return head.substr(start, end - start);
    }
    return "";
}

}  // namespace

// One accepted connection, plain or inside TLS; closed when it goes.
struct LoopbackServer::Connection {
    int fd;
    SSL* tls = nullptr;
    bool usable = true;  // ready to carry HTTP: false when the TLS handshake failed
    bool notify_close = true;  // over TLS, the closing notice goes before the socket closes

    Connection(int accepted, SSL_CTX* context) : fd(accepted) {
        // A client that goes quiet holds the server no longer than this.
        timeval wait{request_timeout_ms / 1000, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        if (!context) return;
        tls = SSL_new(context);
        // The client may turn the certificate down, or speak no TLS.
        usable = tls && SSL_set_fd(tls, fd) == 1 && SSL_accept(tls) == 1;
    }
    ~Connection() {
        if (tls && usable && notify_close) SSL_shutdown(tls);
        SSL_free(tls);
        close(fd);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    ssize_t read_some(char* buffer, size_t size) {
        return tls ? SSL_read(tls, buffer, int(size)) : recv(fd, buffer, size, 0);
    }
    bool send_all(const std::string& data) {
        size_t sent = 0;
        while (sent < data.size()) {
            ssize_t k = tls ? SSL_write(tls, data.data() + sent, int(data.size() - sent))
                            : send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (k <= 0) return false;
            sent += size_t(k);
        }
        return true;
    }
    // Asks the client for a new handshake and waits for it to end; false
    // when the client refused or went.
    bool renegotiate() {
        if (!tls || SSL_renegotiate(tls) != 1 || SSL_do_handshake(tls) != 1) return false;
        // Each read takes in the client's handshake records; none brings data.
        SSL_clear_mode(tls, SSL_MODE_AUTO_RETRY);
        char buffer[256];
        while (SSL_renegotiate_pending(tls)) {
            int k = SSL_read(tls, buffer, sizeof buffer);
            if (k <= 0 && SSL_get_error(tls, k) != SSL_ERROR_WANT_READ) return false;
        }
        return true;
    }
    // Called when the socket is readable mid-reply: whether the client went.
    // Over TLS the client sends nothing more but its closing alert.
    bool client_gone() {
        char buffer[4096];
        return (tls && notify_close) || recv(fd, buffer, sizeof buffer, MSG_DONTWAIT) <= 0;
    }
    // The request's head, up to the blank line; "" when none arrives in
    // time. Bytes that cannot begin a request (a TLS hello) end it at once.
    std::string read_head(bool& not_http) {
        std::string head;
        char buffer[4096];
        not_http = false;
        while (head.find("\r\n\r\n") == std::string::npos) {
            ssize_t k = read_some(buffer, sizeof buffer);
            if (k <= 0) return "";
            head.append(buffer, size_t(k));
            not_http = head[0] < 'A' || head[0] > 'Z';
            if (not_http) break;
        }
        return head;
    }
};

LoopbackServer::LoopbackServer(const ServerSetup& setup)
    : transport_(setup.transport), greeting_(setup.greeting), port_(setup.port) {
    if (transport_ == Transport::https && !(tls_ = tls_context(setup))) return;
    listener_ = bound_socket(port_);
    if (listener_ >= 0 && listen(listener_, 16) == 0) thread_ = std::thread([this] {
        // A client that leaves mid-reply must not end the test with SIGPIPE.
        sigset_t pipe;
        sigemptyset(&pipe);
        sigaddset(&pipe, SIGPIPE);
        pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
        serve();
    });
}

LoopbackServer::~LoopbackServer() {
    stopping_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) close(listener_);
    SSL_CTX_free(tls_);
}

std::string LoopbackServer::base_url() const {
    return (transport_ == Transport::http ? "http" : "https") + std::string("://127.0.0.1:") + std::to_string(port_);
}

void LoopbackServer::reply(const std::string& target, std::vector<CannedReply> replies) {
    std::lock_guard<std::mutex> lock(mutex_);
    replies_[target] = std::move(replies);
    served_[target] = 0;
}

std::vector<std::string> LoopbackServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::vector<std::string> LoopbackServer::host_headers() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return host_headers_;
}

std::vector<std::string> LoopbackServer::server_names() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return server_names_;
}

void LoopbackServer::serve() {
    while (!stopping_) {
        int accepted = accept_waiting(listener_);
        if (accepted < 0) continue;
        Connection connection(accepted, tls_);
        if (connection.tls) {
            const char* name = SSL_get_servername(connection.tls, TLSEXT_NAMETYPE_host_name);
            std::lock_guard<std::mutex> lock(mutex_);
            server_names_.push_back(name ? name : "");
        }
        if (transport_ == Transport::hang_up || transport_ == Transport::not_tls) {
            char hello[4096];
            connection.read_some(hello, sizeof hello);
            if (transport_ == Transport::not_tls && connection.send_all(greeting_))
                keep_sending(connection, AfterReply::hold, "");
        } else if (connection.usable) {
            answer(connection);
        }
    }
}

void LoopbackServer::answer(Connection& connection) {
    bool not_http = false;
    std::string head = connection.read_head(not_http);
    if (not_http) {
        connection.send_all("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        return;
    }
    // "GET <target> HTTP/1.1"
    size_t first = head.find(' '), second = head.find(' ', first + 1);
    if (first == std::string::npos || second == std::string::npos) return;
    std::string target = head.substr(first + 1, second - first - 1);

    CannedReply r = status(404, "no such path");
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(target);
        host_headers_.push_back(header_value(head, "host"));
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
    if (r.renegotiate_first && !connection.renegotiate()) return;
    if (r.outside_tls) {
        SSL* tls = connection.tls;
        connection.tls = nullptr;
        connection.send_all(reply);
        connection.tls = tls;
        connection.notify_close = false;
    } else {
        connection.send_all(reply);
    }
    if (r.after == AfterReply::reset || r.after == AfterReply::tcp_close) connection.notify_close = false;
    if (r.after == AfterReply::reset) {
        // Closed with a zero linger time, the socket sends a reset.
        linger abort{1, 0};
        setsockopt(connection.fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
    } else if (r.after == AfterReply::notify_and_hold) {
        if (connection.tls) SSL_shutdown(connection.tls);
        connection.notify_close = false;
        keep_sending(connection, AfterReply::hold, "");
    } else if (r.after != AfterReply::close && r.after != AfterReply::tcp_close) {
        keep_sending(connection, r.after, r.repeated);
    }
}

// Holds, drips or streams on `connection` until the client closes it, a send
// fails or the server stops.
void LoopbackServer::keep_sending(Connection& connection, AfterReply after, const std::string& repeated) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++open_transfers_;
    }
    transfer_open_.notify_all();
    auto start = std::chrono::steady_clock::now();
    struct Ended {
        LoopbackServer& server;
        std::chrono::steady_clock::time_point start;
        ~Ended() {
            auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
            {
                std::lock_guard<std::mutex> lock(server.mutex_);
                server.transfer_ms_.push_back(ms.count());
            }
            server.transfer_open_.notify_all();
        }
    } ended{*this, start};
    std::string chunk = !repeated.empty()               ? repeated
                        : after == AfterReply::stream ? std::string(4096, 's')
                        : after == AfterReply::flood  ? std::string(65536, 'f')
                                                      : std::string(1, 'd');
    if (after == AfterReply::flood)
        while (chunk.size() < 65536) chunk += chunk;
    int interval_ms = after == AfterReply::drip     ? 20
                      : after == AfterReply::stream ? 10
                      : after == AfterReply::flood  ? 0
                                                    : poll_interval_ms;
    while (!stopping_) {
        pollfd p{connection.fd, POLLIN, 0};
        int ready = poll(&p, 1, interval_ms);
        // Readable: the client's end closed (or it sent more than we read).
        if (ready > 0 && connection.client_gone()) return;
        if (after == AfterReply::hold) continue;
        if (!connection.send_all(chunk)) return;
    }
}

bool LoopbackServer::wait_for_open_transfer(int seconds) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return transfer_open_.wait_for(lock, std::chrono::seconds(seconds), [this] { return open_transfers_ > 0; });
}

long long LoopbackServer::wait_for_transfer_end(int seconds) const {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!transfer_open_.wait_for(lock, std::chrono::seconds(seconds), [this] { return !transfer_ms_.empty(); }))
        return -1;
    return transfer_ms_.back();
}

int bound_socket(int& port, bool shared) {
    // Not inherited: a program started meanwhile (a Wine server that lives
    // on) would hold the port after the server has gone.
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    int on = 1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    socklen_t size = sizeof address;
    if (fd < 0 || (shared && setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0) ||
        bind(fd, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        if (fd >= 0) close(fd);
        port = 0;
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

int accept_waiting(int listener) {
    pollfd p{listener, POLLIN, 0};
    if (poll(&p, 1, poll_interval_ms) <= 0) return -1;
    return accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
}

int refused_port() {
    // Bound but not listening: a connection to it is refused.
    static int port = 0;
    static int fd = bound_socket(port, false);
    return fd >= 0 ? port : 0;
}
