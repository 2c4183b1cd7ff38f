// Why URLDownloadToFileA failed, worded from its HRESULT.
#include "platform/download_status.h"

#include <cstdio>

namespace platform {
namespace {

struct KnownFailure {
    HRESULT result;
    const char* reason;
};
constexpr KnownFailure known_failures[] = {
    {INET_E_RESOURCE_NOT_FOUND, "host not found"},
    {INET_E_CANNOT_CONNECT, "no connection to the server"},
    {INET_E_CONNECTION_TIMEOUT, "timed out"},
    {INET_E_OBJECT_NOT_FOUND, "not found on the server"},
    {INET_E_DOWNLOAD_FAILURE, "the server sent an error"},
    {INET_E_DATA_NOT_AVAILABLE, "the server sent no data"},
    {INET_E_SECURITY_PROBLEM, "the server's certificate is not trusted"},
    {INET_E_INVALID_URL, "malformed address"},
    {E_OUTOFMEMORY, "out of memory"},
};

}  // namespace

std::string download_failure_reason(HRESULT result) {
    if (result == S_OK) return "";
    for (const KnownFailure& f : known_failures)
        if (f.result == result) return f.reason;
    char text[32];
    std::snprintf(text, sizeof text, "error 0x%08lX", static_cast<unsigned long>(result));
    return text;
}

}  // namespace platform
