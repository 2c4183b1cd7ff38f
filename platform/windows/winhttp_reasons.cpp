// WinSock's header goes before <windows.h>, which the unit's own header includes.
#include <winsock2.h>

#include "platform/windows/winhttp_reasons.h"

#include <winhttp.h>

namespace platform {
namespace {

struct SystemError {
    DWORD error;
    DownloadReason reason;
};
constexpr SystemError system_errors[] = {
    {ERROR_WINHTTP_NAME_NOT_RESOLVED, DownloadReason::host_not_found},
    {WSAHOST_NOT_FOUND, DownloadReason::host_not_found},
    {WSATRY_AGAIN, DownloadReason::host_not_found},
    {WSANO_DATA, DownloadReason::host_not_found},
    {ERROR_WINHTTP_CANNOT_CONNECT, DownloadReason::no_connection},
    {WSAECONNREFUSED, DownloadReason::no_connection},
    {WSAENETUNREACH, DownloadReason::no_connection},
    {WSAEHOSTUNREACH, DownloadReason::no_connection},
    {WSAENETDOWN, DownloadReason::no_connection},
    {ERROR_WINHTTP_TIMEOUT, DownloadReason::timed_out},
    {WSAETIMEDOUT, DownloadReason::timed_out},
    {ERROR_WINHTTP_CONNECTION_ERROR, DownloadReason::cut_off},
    {WSAECONNRESET, DownloadReason::cut_off},
    {WSAECONNABORTED, DownloadReason::cut_off},
    {WSAENETRESET, DownloadReason::cut_off},
    {WSAESHUTDOWN, DownloadReason::cut_off},
    {ERROR_WINHTTP_INVALID_SERVER_RESPONSE, DownloadReason::not_understood},
    {ERROR_WINHTTP_HEADER_SIZE_OVERFLOW, DownloadReason::not_understood},
    {ERROR_WINHTTP_INVALID_HEADER, DownloadReason::not_understood},
    {ERROR_WINHTTP_RESPONSE_DRAIN_OVERFLOW, DownloadReason::not_understood},
    {ERROR_WINHTTP_SECURE_FAILURE, DownloadReason::untrusted},
    // A handshake that failed; Wine reports a certificate turned down so too.
    {ERROR_WINHTTP_SECURE_CHANNEL_ERROR, DownloadReason::no_secure_connection},
    {ERROR_WINHTTP_SECURE_INVALID_CA, DownloadReason::untrusted},
    {ERROR_WINHTTP_SECURE_INVALID_CERT, DownloadReason::untrusted},
    {ERROR_WINHTTP_SECURE_CERT_CN_INVALID, DownloadReason::untrusted},
    {ERROR_WINHTTP_SECURE_CERT_DATE_INVALID, DownloadReason::untrusted},
    {ERROR_WINHTTP_SECURE_CERT_REVOKED, DownloadReason::untrusted},
    {ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE, DownloadReason::untrusted},
    {ERROR_WINHTTP_SECURE_CERT_REV_FAILED, DownloadReason::untrusted},
    {ERROR_WINHTTP_CLIENT_AUTH_CERT_NEEDED, DownloadReason::no_secure_connection},
    {ERROR_WINHTTP_INVALID_URL, DownloadReason::malformed_address},
    {ERROR_WINHTTP_UNRECOGNIZED_SCHEME, DownloadReason::unsupported_address},
    {ERROR_NOT_ENOUGH_MEMORY, DownloadReason::no_service},
    {ERROR_OUTOFMEMORY, DownloadReason::no_service},
    {ERROR_WINHTTP_INTERNAL_ERROR, DownloadReason::no_service},
};

}  // namespace

DownloadReason system_error_reason(DWORD error) {
    for (const SystemError& e : system_errors)
        if (e.error == error) return e.reason;
    return DownloadReason::network_failure;
}

}  // namespace platform
