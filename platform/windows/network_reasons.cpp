// WinSock's header goes before <windows.h>, which the unit's own header includes.
#include <winsock2.h>

#include "platform/windows/network_reasons.h"

#include <winerror.h>

namespace platform {
namespace {

struct Code {
    LONG code;
    DownloadReason reason;
};

constexpr Code socket_errors[] = {
    {WSAHOST_NOT_FOUND, DownloadReason::host_not_found},
    {WSATRY_AGAIN, DownloadReason::host_not_found},
    {WSANO_DATA, DownloadReason::host_not_found},
    {WSANO_RECOVERY, DownloadReason::host_not_found},
    {WSAECONNREFUSED, DownloadReason::no_connection},
    {WSAENETUNREACH, DownloadReason::no_connection},
    {WSAEHOSTUNREACH, DownloadReason::no_connection},
    {WSAENETDOWN, DownloadReason::no_connection},
    {WSAEADDRNOTAVAIL, DownloadReason::no_connection},
    {WSAEAFNOSUPPORT, DownloadReason::no_connection},
    {WSAETIMEDOUT, DownloadReason::timed_out},
    {WSAECONNRESET, DownloadReason::cut_off},
    {WSAECONNABORTED, DownloadReason::cut_off},
    {WSAENETRESET, DownloadReason::cut_off},
    {WSAESHUTDOWN, DownloadReason::cut_off},
    {WSAENOTCONN, DownloadReason::cut_off},
    {WSAENOBUFS, DownloadReason::no_service},
    {WSAEMFILE, DownloadReason::no_service},
};

constexpr Code certificate_errors[] = {
    {SEC_E_UNTRUSTED_ROOT, DownloadReason::untrusted},
    {SEC_E_CERT_EXPIRED, DownloadReason::untrusted},
    {SEC_E_CERT_UNKNOWN, DownloadReason::untrusted},
    {SEC_E_WRONG_PRINCIPAL, DownloadReason::untrusted},
    {CERT_E_UNTRUSTEDROOT, DownloadReason::untrusted},
    {CERT_E_EXPIRED, DownloadReason::untrusted},
    {CERT_E_CN_NO_MATCH, DownloadReason::untrusted},
    {CERT_E_REVOKED, DownloadReason::untrusted},
};

template <size_t N>
DownloadReason reason_in(const Code (&table)[N], LONG code, DownloadReason otherwise) {
    for (const Code& c : table)
        if (c.code == code) return c.reason;
    return otherwise;
}

}  // namespace

DownloadReason socket_error_reason(int error) {
    return reason_in(socket_errors, error, DownloadReason::network_failure);
}

DownloadReason handshake_error_reason(LONG status) {
    return reason_in(certificate_errors, status, DownloadReason::no_secure_connection);
}

}  // namespace platform
