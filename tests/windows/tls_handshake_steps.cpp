// The TLS client's handshake against a stand-in for Schannel and the
// socket, for the steps a real server under Wine does not bring about: a
// server that asks for an optional client certificate, which Schannel
// reports (SEC_I_INCOMPLETE_CREDENTIALS) before it has taken the server's
// bytes. Prints what the handshake ended with and the bytes of Schannel's
// next call, for the Wine test to check.
#include <cstdio>
#include <string>

#include "platform/windows/tls_stream.h"

namespace {

using platform::DownloadFailure;
using platform::DownloadReason;

// One handshake record, as the server's flight.
const std::string server_flight("\x16\x03\x03\x00\x04\x0d\x00\x00\x00", 9);

int calls = 0;
size_t repeated_bytes = 0;  // the input of the call after the request
char client_hello[] = "\x16\x03\x01 hello";

SECURITY_STATUS SEC_ENTRY acquire(SEC_WCHAR*, SEC_WCHAR*, unsigned long, void*, void*, SEC_GET_KEY_FN, void*,
                                  PCredHandle, PTimeStamp) {
    return SEC_E_OK;
}
SECURITY_STATUS SEC_ENTRY free_credentials(PCredHandle) { return SEC_E_OK; }
SECURITY_STATUS SEC_ENTRY delete_context(PCtxtHandle) { return SEC_E_OK; }
SECURITY_STATUS SEC_ENTRY free_buffer(void*) { return SEC_E_OK; }
// The certificate is not the matter here: the check refuses, after the handshake.
SECURITY_STATUS SEC_ENTRY query(PCtxtHandle, unsigned long, void*) { return SEC_E_INTERNAL_ERROR; }

// The client's hello; then, the server's flight at hand, the request for a
// certificate with nothing taken; then the handshake's end, if the call
// brings the server's bytes again.
SECURITY_STATUS SEC_ENTRY initialize(PCredHandle, PCtxtHandle, SEC_WCHAR*, unsigned long, unsigned long,
                                     unsigned long, PSecBufferDesc input, unsigned long, PCtxtHandle,
                                     PSecBufferDesc output, unsigned long*, PTimeStamp) {
    ++calls;
    if (calls == 1) {
        output->pBuffers[0].pvBuffer = client_hello;
        output->pBuffers[0].cbBuffer = sizeof client_hello - 1;
        return SEC_I_CONTINUE_NEEDED;
    }
    if (!input) return SEC_E_INTERNAL_ERROR;
    if (calls == 2) return SEC_I_INCOMPLETE_CREDENTIALS;
    repeated_bytes = input->pBuffers[0].cbBuffer;
    std::string bytes(static_cast<const char*>(input->pBuffers[0].pvBuffer), repeated_bytes);
    return bytes == server_flight ? SEC_E_OK : SEC_E_INTERNAL_ERROR;
}

// The server's flight once; after it, a wait that would never end is told
// at once as the transfer's time running out.
class StandInSocket : public platform::SocketStream {
public:
    using SocketStream::SocketStream;
    DownloadFailure send(const char*, size_t) override { return {}; }
    DownloadFailure receive(char* data, size_t size, size_t& got) override {
        got = 0;
        if (sent_ || size < server_flight.size()) return DownloadReason::timed_out;
        sent_ = true;
        server_flight.copy(data, server_flight.size());
        got = server_flight.size();
        return {};
    }

private:
    bool sent_ = false;
};

}  // namespace

int main() {
    SecurityFunctionTableW table = {};
    table.AcquireCredentialsHandleW = acquire;
    table.FreeCredentialsHandle = free_credentials;
    table.InitializeSecurityContextW = initialize;
    table.DeleteSecurityContext = delete_context;
    table.FreeContextBuffer = free_buffer;
    table.QueryContextAttributesW = query;
    platform::Network net;
    net.sspi = &table;
    platform::TransferClock clock =
        platform::start_transfer_clock(platform::real_download_limits, platform::now_ms());
    platform::TransferTime time(clock, 0);
    StandInSocket socket(net, time);
    DownloadFailure failure;
    {
        platform::TlsStream tls(net, socket, "www.swpc.noaa.gov");
        failure = tls.start();
    }
    std::printf("optional client certificate: %s; asked again with %u bytes\n",
                platform::failure_text(failure).c_str(), unsigned(repeated_bytes));
    return 0;
}
