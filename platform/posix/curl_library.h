// libcurl, loaded at the first download, so the programs start without it
// and its libraries.
#pragma once

#include <curl/curl.h>

#include "platform/core/download_reasons.h"

#if LIBCURL_VERSION_NUM < 0x075500
#error "libcurl 7.85 or later is needed (CURLOPT_PROTOCOLS_STR)"
#endif

namespace platform {

// The libcurl functions the download uses, resolved from the library.
struct Curl {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    // OpenSSL's SSL_CTX_set_info_callback, where libcurl runs on OpenSSL
    // (else null): it shows the server's closing notice, which libcurl does
    // not tell from a TCP end.
    void (*set_tls_info_callback)(void* context, void (*callback)(const void* tls, int where, int value)) = nullptr;
    DownloadFailure failure;  // why libcurl cannot be used, none when it can
};

// Loaded once, at the first call.
const Curl& curl_library();

// The shared reason for a libcurl transfer error; libcurl's own words never
// reach the user.
DownloadReason curl_error_reason(CURLcode code);

}  // namespace platform
