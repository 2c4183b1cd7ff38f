// TLS over a download's connection through Schannel (the security support
// interface of Windows). The server's certificate is checked here, not by
// Schannel: it must chain to a root the system trusts and be issued for the
// host asked for (the name also goes out in the handshake).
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
