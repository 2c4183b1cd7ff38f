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
#include <string>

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

// The failure reasons, worded once.
namespace download_reason {
constexpr const char* host_not_found = "host not found";
constexpr const char* no_connection = "no connection to the server";
// The browser knows it has no network at all (a phone offline).
constexpr const char* no_network = "no network";
constexpr const char* cut_off = "the transfer was cut off";
constexpr const char* timed_out = "timed out";
constexpr const char* too_many_redirects = "too many redirects";
constexpr const char* redirect_to_http = "a redirect to plain http was refused";
constexpr const char* untrusted = "the server's certificate is not trusted";
// The TLS handshake failed for another reason (the server speaks no TLS).
constexpr const char* no_secure_connection = "no secure connection to the server";
constexpr const char* no_image = "the server sent no image";
constexpr const char* not_written = "the file could not be written";
constexpr const char* not_understood = "the server's reply was not understood";
constexpr const char* malformed_address = "malformed address";
constexpr const char* unsupported_address = "unsupported address";
constexpr const char* no_service = "the download service could not start";
}  // namespace download_reason

// Whether a reply with `status` is a redirect to follow (with its Location).
inline bool is_followed_redirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Why a complete final reply is not an image, "" when it is one: only a 200
// with a non-empty body replaces the file.
inline std::string final_reply_failure(long status, long long body_bytes) {
    if ((status == 200 && body_bytes == 0) || status == 204) return download_reason::no_image;
    if (status == 200) return "";
    if (status < 100 || status > 999) return download_reason::not_understood;
    return "HTTP " + std::to_string(status);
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

// Why `url` cannot be fetched, "" when it can: an http or https address
// with a host and no byte that could change the request.
inline std::string address_failure(const std::string& url) {
    for (unsigned char c : url)
        if (c <= ' ' || c >= 0x7F) return download_reason::malformed_address;
    std::string scheme = scheme_of(url);
    if (scheme != "http" && scheme != "https") return download_reason::unsupported_address;
    size_t start = scheme.size() + 1;
    if (url.compare(start, 2, "//") != 0 || url.find_first_of("/?#", start + 2) == start + 2 ||
        start + 2 == url.size())
        return download_reason::malformed_address;
    return "";
}

// The address a redirect from `from` to `location` leads to, or "" with
// `reason` set: only http and https, never from https down to http.
inline std::string redirect_target(const std::string& from, const std::string& location, std::string& reason) {
    std::string to = location.substr(0, location.find('#'));
    size_t authority = from.find("://") + 3;
    size_t path = from.find_first_of("/?#", authority);
    if (path == std::string::npos) path = from.size();
    std::string origin = from.substr(0, path);
    std::string from_path = from.substr(path, from.find_first_of("?#", path) - path);
    if (to.empty()) {
        reason = download_reason::not_understood;
        return "";
    }
    if (!scheme_of(to).empty()) {
        // absolute already
    } else if (to.compare(0, 2, "//") == 0) {
        to = scheme_of(from) + ":" + to;
    } else if (to[0] == '/') {
        to = origin + to;
    } else if (to[0] == '?') {
        to = origin + (from_path.empty() ? "/" : from_path) + to;
    } else {
        size_t slash = from_path.rfind('/');
        to = origin + (slash == std::string::npos ? "/" : from_path.substr(0, slash + 1)) + to;
    }
    reason = address_failure(to);
    if (reason == download_reason::malformed_address) reason = download_reason::not_understood;
    if (reason.empty() && scheme_of(from) == "https" && scheme_of(to) == "http")
        reason = download_reason::redirect_to_http;
    return reason.empty() ? to : "";
}

// What one request's reply came to, for the redirect rules.
struct ReplyEnd {
    long status = 0;
    std::string location;  // of a redirect, "" when there is none
    long long body_bytes = 0;
};

// A download by the rules: `url` checked, then one request after another
// by `exchange(address, reply)` (which returns "" when the reply came
// whole, else why not) while the replies redirect, at most max_redirects
// times and never down to http. "" after a complete 200 with a body, else
// the reason.
template <typename Exchange>
std::string fetch_by_the_rules(const std::string& url, Exchange exchange) {
    std::string reason = address_failure(url);
    if (!reason.empty()) return reason;
    std::string address = url;
    for (int redirects = 0;; ++redirects) {
        ReplyEnd reply;
        reason = exchange(address, reply);
        if (!reason.empty()) return reason;
        if (!is_followed_redirect(reply.status) || reply.location.empty())
            return final_reply_failure(reply.status, reply.body_bytes);
        if (redirects == max_redirects) return download_reason::too_many_redirects;
        address = redirect_target(address, reply.location, reason);
        if (!reason.empty()) return reason;
    }
}

}  // namespace platform
