// TLS servers that misbehave, as one table that the Linux and the Wine
// runners both read: each answers the auroral downloader at the service's
// real host name (port 443, the test CA trusted), and the row says what the
// user is told and the file's bytes afterwards. The runners keep the real
// time limits, so a fault that waits out the stall window ends "timed out"
// instead of the row's reason: the reason proves it came at once.
#pragma once

#include <string>
#include <vector>

#include "loopback_server.h"
#include "platform/core/download_reasons.h"
#include "test_certificates.h"

struct TlsFaultCase {
    std::string name;
    ServerSetup server;
    CannedReply reply;                      // to the image's address
    platform::DownloadReason failure = {};  // none: the image replaces the file
    // Whether the server sees the request: false where the client is to
    // stop before sending it.
    bool requested = true;
    // Schannel as Wine has it starts no new handshake from the client's
    // side: it refuses a renegotiation at once, where OpenSSL carries it out.
    bool refused_by_schannel = false;
};

constexpr const char* tls_fault_image = "GIF89a\x01 the oval behind TLS";

inline std::vector<TlsFaultCase> tls_fault_cases(const TestCertificates& certificates) {
    using R = platform::DownloadReason;
    const ServerSetup tls = certificates.https("trusted", 443);
    auto with = [&](void (*change)(ServerSetup&)) {
        ServerSetup s = tls;
        change(s);
        return s;
    };
    auto not_tls = [](const std::string& greeting) {
        ServerSetup s{Transport::not_tls, "", "", 443, greeting, false, false};
        return s;
    };
    const std::string image = tls_fault_image;
    const std::string to_close = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + image;
    CannedReply outside = then(ok(image), AfterReply::hold);
    outside.outside_tls = true;
    CannedReply renegotiated = ok(image);
    renegotiated.renegotiate_first = true;
    return {
        // No TLS where the server's hello should be.
        {"an HTTP reply for the server's hello",
         not_tls("HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"), ok(image),
         R::no_secure_connection, false},
        {"random bytes for the server's hello", not_tls(std::string("\x9c\x41\xe3\x07\x5a\xd0\x18\x66\xb2\x3f", 10)),
         ok(image), R::no_secure_connection, false},
        {"a record of no TLS version", not_tls(std::string("\x16\x7f\x01\x00\x04\x02\x00\x00\x00", 9)), ok(image),
         R::no_secure_connection, false},
        // After the handshake.
        {"plain text after the handshake", tls, outside, R::cut_off},
        {"closing notice before the length", tls, then(cut_off("GIF89a part", 100000), AfterReply::notify_and_hold),
         R::cut_off},
        {"closing notice mid-head", tls, then(raw_reply("HTTP/1.1 200 OK\r\nContent-"), AfterReply::notify_and_hold),
         R::cut_off},
        // A body framed by the connection's end is whole with the closing notice only.
        {"body to the closing notice", tls, raw_reply(to_close)},
        {"body to a TCP end without the closing notice", tls, then(raw_reply(to_close), AfterReply::tcp_close),
         R::cut_off},
        {"body to a reset", tls, then(raw_reply(to_close), AfterReply::reset), R::cut_off},
        // A body whole by its length needs no closing notice.
        {"length, then a TCP end without the closing notice", tls, then(ok(image), AfterReply::tcp_close)},
        // The server's requests during the handshake.
        {"renegotiation asked before the reply", with([](ServerSetup& s) { s.tls12 = true; }), renegotiated, {}, true,
         true},
        {"an optional client certificate asked for", with([](ServerSetup& s) { s.asks_client_certificate = true; }),
         ok(image)},
        {"an optional client certificate asked for in TLS 1.2", with([](ServerSetup& s) {
             s.tls12 = true;
             s.asks_client_certificate = true;
         }),
         ok(image)},
    };
}
