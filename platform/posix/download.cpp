// URL download into a local file with libcurl, synchronous, keeping the
// suite's download rules (download_rules.h): one request and its reply at a
// time, the redirects followed by the shared rules.
#include "platform/core/download.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/core/download_rules.h"
#include "platform/core/transcript.h"
#include "platform/posix/curl_library.h"
#include "platform/posix/temporary_file.h"

namespace platform {
namespace {

long long now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// One request and its reply, as the callbacks see it.
struct Exchange {
    std::FILE* out = nullptr;
    TransferClock* clock = nullptr;
    long long bytes_before = 0;  // body bytes of earlier replies of this download
    long long received = 0;      // bytes of this reply so far
    long status = 0;
    std::string location;
    std::vector<std::string> content_lengths;
    long long length = -1;  // the announced body length, -1 when none
    bool chunked = false;
    size_t head_bytes = 0;
    bool head_whole = false;  // the reply's head reached its blank line
    bool closing_notice = false;  // over TLS, the server's closing notice came
    long long body_bytes = 0;
    DownloadFailure failure;  // set by a callback that stops the transfer
};

std::string trimmed(const char* data, size_t size) {
    size_t start = 0;
    while (start < size && (data[start] == ' ' || data[start] == '\t')) ++start;
    while (size > start && (data[size - 1] == '\r' || data[size - 1] == '\n' || data[size - 1] == ' ' ||
                            data[size - 1] == '\t'))
        --size;
    return std::string(data + start, size - start);
}

// The value of header line `line` when it is named `name` (lower case).
bool header_value(const char* line, size_t size, const char* name, std::string& value) {
    size_t length = std::strlen(name);
    if (size <= length || line[length] != ':' || lower_ascii(std::string(line, length)) != name) return false;
    value = trimmed(line + length + 1, size - length - 1);
    return true;
}

// The head of a reply is whole: its length is read as the rules read it.
bool on_head_end(Exchange& x) {
    if (x.status < 200 || x.chunked || x.content_lengths.empty()) return true;
    if (!content_length_of(x.content_lengths, x.length)) {
        x.failure = DownloadReason::not_understood;
        return false;
    }
    if (x.bytes_before + x.length > max_body_bytes) {
        x.failure = DownloadReason::too_large;
        return false;
    }
    return true;
}

size_t on_header(char* data, size_t size, size_t count, void* user) {
    Exchange& x = *static_cast<Exchange*>(user);
    size_t bytes = size * count;
    x.head_bytes += bytes;
    if (x.head_bytes > max_head_bytes) {
        x.failure = DownloadReason::not_understood;
        return 0;
    }
    std::string value;
    if (bytes > 5 && std::memcmp(data, "HTTP/", 5) == 0) {
        // A new reply (after an interim 1xx): its own status and headers.
        const char* blank = static_cast<const char*>(std::memchr(data, ' ', bytes));
        x.status = blank ? std::strtol(blank + 1, nullptr, 10) : 0;
        x.location.clear();
        x.content_lengths.clear();
        x.length = -1;
        x.chunked = false;
        x.head_whole = false;
    } else if (trimmed(data, bytes).empty()) {
        x.head_whole = true;
        if (!on_head_end(x)) return 0;
    } else if (header_value(data, bytes, "location", value)) {
        x.location = value;
    } else if (header_value(data, bytes, "content-length", value)) {
        x.content_lengths.push_back(value);
    } else if (header_value(data, bytes, "transfer-encoding", value)) {
        x.chunked = lower_ascii(value).find("chunked") != std::string::npos;
    }
    return bytes;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
    Exchange& x = *static_cast<Exchange*>(user);
    size_t bytes = size * count;
    x.body_bytes += static_cast<long long>(bytes);
    if (x.bytes_before + x.body_bytes > max_body_bytes) {
        x.failure = DownloadReason::too_large;
        return 0;
    }
    if (is_followed_redirect(x.status) && !x.location.empty()) return bytes;  // not kept
    if (x.status != 200) {
        // An error page is never stored; no need to wait for the rest.
        x.failure = final_reply_failure(x.status, 1);
        return 0;
    }
    if (std::fwrite(data, 1, bytes, x.out) != bytes) {
        x.failure = DownloadReason::not_written;
        return 0;
    }
    return bytes;
}

// OpenSSL's report of an alert read (SSL_CB_READ_ALERT), its value the
// level and description: a warning (1) close_notify (0).
constexpr int read_alert = 0x4004, close_notify = 0x100;

// The exchange under way on this thread, for the TLS report, which has no
// user pointer; a download runs on one thread, one exchange at a time.
thread_local Exchange* tls_exchange = nullptr;

void on_tls_event(const void*, int where, int value) {
    if ((where & read_alert) == read_alert && value == close_notify && tls_exchange)
        tls_exchange->closing_notice = true;
}

// Each TLS connection's settings, before its handshake.
CURLcode on_tls_context(CURL*, void* context, void* user) {
    static_cast<const Curl*>(user)->set_tls_info_callback(context, &on_tls_event);
    return CURLE_OK;
}

int on_progress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    Exchange& x = *static_cast<Exchange*>(user);
    x.received = received;
    if (transfer_in_time(*x.clock, now_ms(), x.bytes_before + received)) return 0;
    x.failure = DownloadReason::timed_out;
    return 1;
}

struct CurlHandle {
    CURL* handle = nullptr;
    explicit CurlHandle(const Curl& curl) : curl_(curl) { handle = curl.easy_init(); }
    ~CurlHandle() {
        if (handle) curl_.easy_cleanup(handle);
    }
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;

private:
    const Curl& curl_;
};

// One request for `fetched` into `x`; none when the reply was complete,
// else why not.
DownloadFailure exchange(const Curl& curl, const std::string& fetched, bool routed, Exchange& x) {
    CurlHandle session(curl);
    CURL* h = session.handle;
    if (!h) return DownloadReason::no_service;
    const DownloadLimits& limits = x.clock->limits;
    long long left = x.clock->start_ms + limits.total_ms - now_ms();
    CURLcode set = CURLE_OK;
    auto option = [&](CURLoption name, auto value) {
        if (set == CURLE_OK) set = curl.easy_setopt(h, name, value);
    };
    option(CURLOPT_URL, fetched.c_str());
    option(CURLOPT_PROTOCOLS_STR, "http,https");
    option(CURLOPT_NOSIGNAL, 1L);
    option(CURLOPT_SSL_VERIFYPEER, 1L);
    option(CURLOPT_SSL_VERIFYHOST, 2L);
    // Redirects are followed here, one request each, by the shared rules.
    option(CURLOPT_FOLLOWLOCATION, 0L);
    option(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect_ms));
    option(CURLOPT_TIMEOUT_MS, static_cast<long>(left < 1 ? 1 : left));
    option(CURLOPT_HEADERFUNCTION, &on_header);
    option(CURLOPT_HEADERDATA, &x);
    option(CURLOPT_WRITEFUNCTION, &on_body);
    option(CURLOPT_WRITEDATA, &x);
    option(CURLOPT_XFERINFOFUNCTION, &on_progress);
    option(CURLOPT_XFERINFODATA, &x);
    option(CURLOPT_NOPROGRESS, 0L);
    // A route names the one server to reach; no proxy stands in between.
    if (routed) option(CURLOPT_NOPROXY, "*");
    if (set == CURLE_UNKNOWN_OPTION || set == CURLE_NOT_BUILT_IN) return DownloadReason::old_library;
    if (set != CURLE_OK) return DownloadReason::no_service;
    // Where libcurl runs on another TLS library the closing notice is not
    // seen: there a TCP end stays a body's end, as libcurl takes it.
    bool notice_known = curl.set_tls_info_callback && curl.easy_setopt(h, CURLOPT_SSL_CTX_DATA, &curl) == CURLE_OK &&
                       curl.easy_setopt(h, CURLOPT_SSL_CTX_FUNCTION, &on_tls_context) == CURLE_OK;
    struct Current {
        explicit Current(Exchange* x) { tls_exchange = x; }
        ~Current() { tls_exchange = nullptr; }
    } current(&x);

    CURLcode code = curl.easy_perform(h);
    if (x.failure.failed()) return x.failure;
    if (code != CURLE_OK) return curl_error_reason(code);
    // libcurl takes a head cut short for a whole one with no body.
    if (!x.head_whole) return DownloadReason::cut_off;
    // Over TLS a body framed by the connection's end is whole only after
    // the closing notice: a TCP end before it may have cut the body short.
    bool to_close = x.status == 200 && x.length < 0 && !x.chunked;
    if (to_close && notice_known && split_url(fetched).scheme == "https" && !x.closing_notice)
        return DownloadReason::cut_off;
    // libcurl ends a body at its announced length; one shorter is cut off.
    if (x.length >= 0 && x.body_bytes != x.length && x.status == 200) return DownloadReason::cut_off;
    return {};
}

// Fetches `url`, following redirects by the rules, into `out`; none after
// a complete 200 reply with a body, else the reason.
DownloadFailure fetch(const std::string& url, std::FILE* out) {
    TransferClock clock = start_transfer_clock(download_limits(std::getenv(download_time_divisor_variable)), now_ms());
    long long received = 0;
    return fetch_by_the_rules(url, [&](const std::string& address, ReplyEnd& reply) -> DownloadFailure {
        const Curl& curl = curl_library();
        if (curl.failure.failed()) return curl.failure;
        Exchange x;
        x.out = out;
        x.clock = &clock;
        x.bytes_before = received;
        bool routed = false;
        DownloadFailure failure = exchange(curl, routed_address(address, routed), routed, x);
        received += x.body_bytes > x.received ? x.body_bytes : x.received;
        reply = {x.status, x.location, x.body_bytes};
        return failure;
    });
}

DownloadFailure download(const std::string& url, const std::string& file) {
    if (file.empty()) return DownloadReason::no_file_name;
    TemporaryFile temp(file);
    if (!temp.out()) return DownloadReason::not_written;
    DownloadFailure failure = fetch(url, temp.out());
    if (!failure.failed() && !temp.replace()) failure = DownloadReason::not_written;
    return failure;
}

}  // namespace

DownloadOutcome download_to_file(const std::string& url, const std::string& file) {
    DownloadOutcome outcome = outcome_of(download(url, file));
    transcript_download(url, file, outcome.reason);
    return outcome;
}

}  // namespace platform
