// The rules every URL download of the suite keeps, on every system: the
// time limits, the redirects followed, which reply counts as an image and
// how each failure is worded. Each system's download code reads them here,
// so Linux and Windows keep the same promises. No OS calls.
//
// Where the bytes go is the same everywhere too: a temporary file in the
// target's folder, which replaces the target only after a complete 200 reply
// with a non-empty body, and which is removed whatever else happens.
#pragma once

#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/download_reasons.h"
#include "platform/core/url_reference.h"

namespace platform {

struct DownloadLimits {
    long long connect_ms;         // give up reaching the server after this
    long long stall_window_ms;    // each window this long must bring...
    long long stall_bytes_per_s;  // ...at least this average speed
    long long total_ms;           // no download lasts longer, redirects included
};

constexpr DownloadLimits real_download_limits = {30'000, 60'000, 1024, 600'000};
constexpr int max_redirects = 5;

// Tests shorten every time limit by ORRERIX_TEST_DOWNLOAD_TIME_DIVISOR (a
// whole number from 1 to 1000), so a stall is seen in a fraction of a
// second; speeds, counts and everything else stay as they are. Each system
// passes the variable's text (nullptr when it is not set).
constexpr const char* download_time_divisor_variable = "ORRERIX_TEST_DOWNLOAD_TIME_DIVISOR";
inline DownloadLimits download_limits(const char* text) {
    DownloadLimits limits = real_download_limits;
    char* end = nullptr;
    long divisor = text ? std::strtol(text, &end, 10) : 1;
    if (!text || *end || divisor < 1 || divisor > 1000) return limits;
    limits.connect_ms /= divisor;
    limits.stall_window_ms /= divisor;
    limits.total_ms /= divisor;
    return limits;
}

// A reply's head larger than this is not taken in; a body larger than this
// is no image of ours (the real ones are a few hundred KiB). Redirects'
// bodies count against the same limit.
constexpr size_t max_head_bytes = 64 * 1024;
constexpr long long max_body_bytes = 64LL * 1024 * 1024;

// Whether a reply with `status` is a redirect to follow (with its Location).
inline bool is_followed_redirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Why a complete final reply is not an image, none when it is one: only a
// 200 with a non-empty body replaces the file.
inline DownloadFailure final_reply_failure(long status, long long body_bytes) {
    if ((status == 200 && body_bytes == 0) || status == 204) return DownloadReason::no_image;
    if (status == 200) return {};
    if (status < 100 || status > 999) return DownloadReason::not_understood;
    return DownloadFailure::http(status);
}

// The length that a reply's Content-Length header lines give: each holds
// digits with optional blanks around them, or a comma-separated list of
// such; every value must be the same. False for anything else, or a value
// too large to hold.
inline bool content_length_of(const std::vector<std::string>& lines, long long& length) {
    bool found = false;
    for (const std::string& line : lines) {
        size_t k = 0;
        for (;;) {
            while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
            long long value = 0;
            size_t digits = 0;
            for (; k < line.size() && line[k] >= '0' && line[k] <= '9'; ++k, ++digits) {
                if (value > (std::numeric_limits<long long>::max() - (line[k] - '0')) / 10) return false;
                value = value * 10 + (line[k] - '0');
            }
            while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
            if (digits == 0 || (found && value != length)) return false;
            length = value;
            found = true;
            if (k == line.size()) break;
            if (line[k++] != ',') return false;
        }
    }
    return found;
}

// The time limits of one download as it runs: fed the body bytes received
// so far, it says when the download must be abandoned.
struct TransferClock {
    DownloadLimits limits;
    long long start_ms;
    long long window_start_ms;     // the current stall window began here...
    long long window_start_bytes;  // ...with this many bytes received
};

inline TransferClock start_transfer_clock(const DownloadLimits& limits, long long now_ms) {
    return {limits, now_ms, now_ms, 0};
}

// False once the download has run too long in all, or a window of the
// stall length has passed without its share of bytes.
inline bool transfer_in_time(TransferClock& clock, long long now_ms, long long bytes) {
    if (now_ms - clock.start_ms >= clock.limits.total_ms) return false;
    long long window_bytes = clock.limits.stall_bytes_per_s * clock.limits.stall_window_ms / 1000;
    if (bytes - clock.window_start_bytes >= window_bytes) {
        clock.window_start_ms = now_ms;
        clock.window_start_bytes = bytes;
        return true;
    }
    return now_ms - clock.window_start_ms < clock.limits.stall_window_ms;
}

// How long a blocking read may wait before a limit is reached (at least 1).
inline long long transfer_ms_left(const TransferClock& clock, long long now_ms) {
    long long total_end = clock.start_ms + clock.limits.total_ms;
    long long window_end = clock.window_start_ms + clock.limits.stall_window_ms;
    long long left = (total_end < window_end ? total_end : window_end) - now_ms;
    return left < 1 ? 1 : left;
}

inline std::string lower_ascii(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// The scheme of an absolute address ("https"), "" when it has none.
inline std::string scheme_of(const std::string& url) {
    size_t colon = url.find(':');
    if (colon == std::string::npos || colon == 0) return "";
    for (size_t k = 0; k < colon; ++k) {
        char c = url[k];
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && (k == 0 || !((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'))) return "";
    }
    return lower_ascii(url.substr(0, colon));
}

// An address in its parts: "scheme://[user@]host[:port]/path?query#part".
struct UrlParts {
    std::string scheme;     // lower case, "" when there is none
    bool has_authority = false;  // "//" follows the scheme
    std::string origin;     // "scheme://authority", as written
    std::string host;       // lower case, without user or port ("[::1]" keeps its brackets)
    int port = 0;           // 0 when none is given, -1 when it is no port number
    std::string path;       // from its '/' up to '?' or '#', "" when none
    std::string query;      // from its '?' up to '#', "" when none

    // The host as a connection names it: an IPv6 address without its brackets.
    std::string bare_host() const {
        return host.size() > 2 && host[0] == '[' ? host.substr(1, host.size() - 2) : host;
    }
};

inline UrlParts split_url(const std::string& url) {
    UrlParts parts;
    parts.scheme = scheme_of(url);
    size_t start = parts.scheme.empty() ? 0 : parts.scheme.size() + 1;
    parts.has_authority = url.compare(start, 2, "//") == 0;
    if (parts.has_authority) start += 2;
    size_t end = parts.has_authority ? url.find_first_of("/?#", start) : start;
    if (end == std::string::npos) end = url.size();
    parts.origin = url.substr(0, end);
    std::string authority = url.substr(start, end - start);
    size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    size_t colon = authority.rfind(':');
    if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) {
        std::string port = authority.substr(colon + 1);
        authority.erase(colon);
        bool number = !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos;
        parts.port = !port.empty() && !number ? -1 : number ? std::atoi(port.c_str()) : 0;
        if (parts.port > 65535) parts.port = -1;
    }
    parts.host = lower_ascii(authority);
    size_t query = url.find_first_of("?#", end);
    size_t fragment = url.find('#', end);
    parts.path = url.substr(end, (query == std::string::npos ? url.size() : query) - end);
    if (query != std::string::npos && url[query] == '?')
        parts.query = url.substr(query, (fragment == std::string::npos ? url.size() : fragment) - query);
    return parts;
}

// "host[:port]" of `parts` as a request names it: the port only when it is
// not the scheme's own (80 for http, 443 for https).
inline std::string authority_of(const UrlParts& parts) {
    bool own_port = parts.port <= 0 || parts.port == (parts.scheme == "https" ? 443 : 80);
    return own_port ? parts.host : parts.host + ":" + std::to_string(parts.port);
}

// The GET request for `parts`, with no compression asked for and the
// connection closed after the reply; to a proxy, the whole address.
inline std::string request_text(const UrlParts& parts, bool to_proxy) {
    std::string target = parts.path.empty() ? "/" + parts.query : parts.path + parts.query;
    if (to_proxy) target = parts.scheme + "://" + authority_of(parts) + target;
    return "GET " + target + " HTTP/1.1\r\nHost: " + authority_of(parts) +
           "\r\nUser-Agent: Orrerix\r\nConnection: close\r\n\r\n";
}

// The request to a proxy for a tunnel to `authority` ("host:port").
inline std::string tunnel_request_text(const std::string& authority) {
    return "CONNECT " + authority + " HTTP/1.1\r\nHost: " + authority + "\r\nUser-Agent: Orrerix\r\n\r\n";
}

// Why a proxy's answer to CONNECT leaves the server out of reach, none
// when the tunnel is open: any status but 2xx; or any byte after the head,
// which would open the handshake as if the server had sent it (the same
// failure as where libcurl hands such bytes to TLS).
inline DownloadFailure tunnel_failure(long status, size_t bytes_after_head) {
    if (status / 100 != 2) return DownloadReason::no_connection;
    if (bytes_after_head != 0) return DownloadReason::no_secure_connection;
    return {};
}

// Why `url` cannot be fetched, none when it can: an http or https address
// with a host, a port if any, and no byte that could change the request.
inline DownloadFailure address_failure(const std::string& url) {
    for (unsigned char c : url)
        if (c <= ' ' || c >= 0x7F) return DownloadReason::malformed_address;
    UrlParts parts = split_url(url);
    if (parts.scheme != "http" && parts.scheme != "https") return DownloadReason::unsupported_address;
    if (!parts.has_authority || parts.host.empty() || parts.port < 0) return DownloadReason::malformed_address;
    return {};
}

// The address a redirect from `from` to `location` leads to, resolved as a
// relative reference with its dot segments removed, or "" with `failure`
// set: only http and https, never from https down to http.
inline std::string redirect_target(const std::string& from, const std::string& location, DownloadFailure& failure) {
    std::string to = location.substr(0, location.find('#'));
    UrlParts origin = split_url(from);
    failure = {};
    if (to.empty()) {
        failure = DownloadReason::not_understood;
        return "";
    }
    to = resolve_reference(from, to);
    failure = address_failure(to);
    if (failure == DownloadReason::malformed_address) failure = DownloadReason::not_understood;
    if (!failure.failed() && origin.scheme == "https" && scheme_of(to) == "http")
        failure = DownloadReason::redirect_to_http;
    return failure.failed() ? "" : to;
}

// What one request's reply came to, for the redirect rules.
struct ReplyEnd {
    long status = 0;
    std::string location;  // of a redirect, "" when there is none
    long long body_bytes = 0;
};

// A download by the rules: `url` checked, then one request after another
// by `exchange(address, reply)` (which returns none when the reply came
// whole, else why not) while the replies redirect, at most max_redirects
// times and never down to http. None after a complete 200 with a body,
// else the reason.
template <typename Exchange>
DownloadFailure fetch_by_the_rules(const std::string& url, Exchange exchange) {
    DownloadFailure failure = address_failure(url);
    if (failure.failed()) return failure;
    std::string address = url;
    for (int redirects = 0;; ++redirects) {
        ReplyEnd reply;
        failure = exchange(address, reply);
        if (failure.failed()) return failure;
        if (!is_followed_redirect(reply.status) || reply.location.empty())
            return final_reply_failure(reply.status, reply.body_bytes);
        if (redirects == max_redirects) return DownloadReason::too_many_redirects;
        address = redirect_target(address, reply.location, failure);
        if (failure.failed()) return failure;
    }
}

}  // namespace platform
