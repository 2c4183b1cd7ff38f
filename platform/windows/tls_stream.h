// TLS over a download's connection through Schannel (the security support
// interface of Windows). The server's certificate is checked here, not by
// Schannel, to take the certificates libcurl with OpenSSL takes on Linux.
// Does: refuse a chain with any error in its trust status (unknown or
// missing issuer, an issuer that is no CA, out of its validity, not for
// server use) or that the SSL policy refuses; check the host's name by the
// core's rule (certificate_name.h) and send it in the handshake.
// Does not: check revocation, on either system (libcurl is given no list of
// revoked certificates and does not ask for the server's stapled status):
// asking the issuers' revocation servers would send traffic past the three
// services and fail every download where they cannot be reached.
#pragma once

#include <string>

#include "platform/windows/socket_stream.h"

#include <schannel.h>

namespace platform {

class TlsStream : public ByteStream {
public:
    TlsStream(const Network& network, SocketStream& socket, const std::string& host);
    ~TlsStream();
    TlsStream(const TlsStream&) = delete;
    TlsStream& operator=(const TlsStream&) = delete;

    // The handshake and the certificate's check; none when the stream is ready.
    DownloadFailure start();
    DownloadFailure send(const char* data, size_t size) override;
    DownloadFailure receive(char* data, size_t size, size_t& got) override;

private:
    // Handshake rounds until the context is complete; `input` says whether
    // the server's bytes come first (false only for the client's hello),
    // `wait_first` whether to wait for them when none are at hand.
    DownloadFailure negotiate(bool input, bool wait_first = true);
    DownloadFailure verify_certificate();
    // More of the server's bytes at the end of incoming_; false at its end.
    DownloadFailure receive_more(bool& ended);

    const Network& net_;
    SocketStream& socket_;
    std::wstring host_;
    CredHandle credentials_ = {};
    CtxtHandle context_ = {};
    bool has_credentials_ = false, has_context_ = false;
    SecPkgContext_StreamSizes sizes_ = {};
    std::string incoming_;  // the server's bytes not yet decrypted
    std::string plain_;     // decrypted bytes not yet taken
    bool ended_ = false;    // the server closed the stream
    int credential_requests_ = 0;  // the server's requests for a client certificate
};

}  // namespace platform
