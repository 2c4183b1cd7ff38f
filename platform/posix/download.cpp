// URL download into a local file with libcurl, synchronous, keeping the
// suite's download rules (download_rules.h). libcurl is loaded at the first
// download, so the programs start without it and its libraries.
#include "platform/core/download.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <curl/curl.h>

#include "platform/core/download_rules.h"
#include "platform/core/transcript.h"

#if LIBCURL_VERSION_NUM < 0x075500
#error "libcurl 7.85 or later is needed (CURLOPT_PROTOCOLS_STR)"
#endif

namespace platform {
namespace {

const char* const curl_library_name = "libcurl.so.4";

// The libcurl functions the download uses, resolved from the library.
struct Curl {
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    std::string failure;  // why libcurl cannot be used, "" when it can
};

Curl loaded_curl() {
    Curl curl;
    void* library = dlopen(curl_library_name, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* why = dlerror();
        curl.failure = std::string("libcurl could not be loaded: ") + (why ? why : curl_library_name);
        return curl;
    }
    struct Symbol {
        const char* name;
        void* slot;
    };
    const Symbol symbols[] = {
        {"curl_global_init", &curl.global_init},   {"curl_easy_init", &curl.easy_init},
        {"curl_easy_setopt", &curl.easy_setopt},   {"curl_easy_perform", &curl.easy_perform},
        {"curl_easy_getinfo", &curl.easy_getinfo}, {"curl_easy_strerror", &curl.easy_strerror},
        {"curl_easy_cleanup", &curl.easy_cleanup},
    };
    for (const Symbol& s : symbols) {
        void* address = dlsym(library, s.name);
        if (!address) {
            curl.failure = std::string("libcurl could not be loaded: ") + s.name + " is missing";
            return curl;
        }
        std::memcpy(s.slot, &address, sizeof address);
    }
    if (curl.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) curl.failure = download_reason::no_service;
    return curl;
}

const Curl& curl_library() {
    static const Curl curl = loaded_curl();
    return curl;
}

// Plain words for the transfer errors a user meets; others keep libcurl's text.
struct TransferError {
    CURLcode code;
    const char* reason;
};
constexpr TransferError transfer_errors[] = {
    {CURLE_COULDNT_RESOLVE_HOST, download_reason::host_not_found},
    {CURLE_COULDNT_CONNECT, download_reason::no_connection},
    {CURLE_OPERATION_TIMEDOUT, download_reason::timed_out},
    {CURLE_PARTIAL_FILE, download_reason::cut_off},
    {CURLE_RECV_ERROR, download_reason::cut_off},
    {CURLE_SEND_ERROR, download_reason::cut_off},
    {CURLE_GOT_NOTHING, "the server sent no reply"},
    {CURLE_WRITE_ERROR, download_reason::not_written},
    {CURLE_PEER_FAILED_VERIFICATION, download_reason::untrusted},
    {CURLE_SSL_CONNECT_ERROR, download_reason::no_secure_connection},
    // The address was checked before: here the reply was not HTTP.
    {CURLE_UNSUPPORTED_PROTOCOL, download_reason::not_understood},
    {CURLE_WEIRD_SERVER_REPLY, download_reason::not_understood},
    // libcurl's word for a header line too large to hold.
    {CURLE_OUT_OF_MEMORY, download_reason::not_understood},
    {CURLE_URL_MALFORMAT, download_reason::malformed_address},
};

std::string transfer_error_reason(CURLcode code) {
    for (const TransferError& e : transfer_errors)
        if (e.code == code) return e.reason;
    return curl_library().easy_strerror(code);
}

long long now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// A reply's head larger than this is not taken in.
constexpr size_t max_head_bytes = 64 * 1024;

// One request and its reply, as the callbacks see it.
struct Exchange {
    std::FILE* out = nullptr;
    TransferClock* clock = nullptr;
    long long bytes_before = 0;  // bytes of earlier replies of this download
    long long received = 0;      // bytes of this reply so far
    long status = 0;
    std::string location;
    std::string content_length;
    size_t head_bytes = 0;
    long long body_bytes = 0;
    std::string failure;  // set by a callback that stops the transfer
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

size_t on_header(char* data, size_t size, size_t count, void* user) {
    Exchange& x = *static_cast<Exchange*>(user);
    size_t bytes = size * count;
    x.head_bytes += bytes;
    if (x.head_bytes > max_head_bytes) {
        x.failure = download_reason::not_understood;
        return 0;
    }
    std::string value;
    if (bytes > 5 && std::memcmp(data, "HTTP/", 5) == 0) {
        // A new reply (after an interim 1xx): its own status and headers.
        const char* blank = static_cast<const char*>(std::memchr(data, ' ', bytes));
        x.status = blank ? std::strtol(blank + 1, nullptr, 10) : 0;
        x.location.clear();
        x.content_length.clear();
    } else if (header_value(data, bytes, "location", value)) {
        x.location = value;
    } else if (header_value(data, bytes, "content-length", value)) {
        // Two different lengths: which part is the image cannot be known.
        if (!x.content_length.empty() && x.content_length != value) {
            x.failure = download_reason::not_understood;
            return 0;
        }
        x.content_length = value;
    }
    return bytes;
}

size_t on_body(char* data, size_t size, size_t count, void* user) {
    Exchange& x = *static_cast<Exchange*>(user);
    size_t bytes = size * count;
    if (is_followed_redirect(x.status) && !x.location.empty()) return bytes;  // not kept
    if (x.status != 200) {
        // An error page is never stored; no need to wait for the rest.
        x.failure = final_reply_failure(x.status, 1);
        return 0;
    }
    if (std::fwrite(data, 1, bytes, x.out) != bytes) {
        x.failure = download_reason::not_written;
        return 0;
    }
    x.body_bytes += static_cast<long long>(bytes);
    return bytes;
}

int on_progress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    Exchange& x = *static_cast<Exchange*>(user);
    x.received = received;
    if (transfer_in_time(*x.clock, now_ms(), x.bytes_before + received)) return 0;
    x.failure = download_reason::timed_out;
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

// One request for `url` (fetched from `fetched`) into `x`; "" when the reply
// was complete, else why not.
std::string exchange(const Curl& curl, const std::string& fetched, bool routed, Exchange& x) {
    CurlHandle session(curl);
    CURL* h = session.handle;
    if (!h) return download_reason::no_service;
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
    if (set == CURLE_UNKNOWN_OPTION || set == CURLE_NOT_BUILT_IN)
        return "libcurl 7.85 or later with http and https is needed";
    if (set != CURLE_OK) return download_reason::no_service;

    CURLcode code = curl.easy_perform(h);
    if (!x.failure.empty()) return x.failure;
    if (code != CURLE_OK) return transfer_error_reason(code);
    return "";
}

// Fetches `url`, following redirects by the rules, into `out`; "" after a
// complete 200 reply with a body, else the reason.
std::string fetch(const std::string& url, std::FILE* out) {
    TransferClock clock = start_transfer_clock(download_limits(std::getenv(download_time_divisor_variable)), now_ms());
    long long received = 0;
    return fetch_by_the_rules(url, [&](const std::string& address, ReplyEnd& reply) -> std::string {
        const Curl& curl = curl_library();
        if (!curl.failure.empty()) return curl.failure;
        Exchange x;
        x.out = out;
        x.clock = &clock;
        x.bytes_before = received;
        bool routed = false;
        std::string reason = exchange(curl, routed_address(address, routed), routed, x);
        received += x.received;
        reply = {x.status, x.location, x.body_bytes};
        return reason;
    });
}

// The temporary file of the download under way, for the signal handler: a
// tool ended by a signal removes it before it goes.
char pending_temp[4096];
constexpr int ending_signals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction earlier_actions[3];

extern "C" void remove_pending_temp_and_end(int signal_number) {
    if (pending_temp[0]) unlink(pending_temp);
    for (int k = 0; k < 3; ++k)
        if (ending_signals[k] == signal_number) sigaction(signal_number, &earlier_actions[k], nullptr);
    raise(signal_number);
}

// A temporary file beside the target, removed when this goes out of scope
// or the process is ended by a signal, unless it became the target.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) {
        size_t slash = target.rfind('/');
        path_ = (slash == std::string::npos ? "" : target.substr(0, slash + 1)) + ".download-XXXXXX";
        if (path_.size() >= sizeof pending_temp) return;
        int fd = mkstemp(&path_[0]);
        if (fd < 0) return;
        // mkstemp makes the file private; the image gets the usual permissions.
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
        std::memcpy(pending_temp, path_.c_str(), path_.size() + 1);
        watch_signals();
        out_ = fdopen(fd, "wb");
        if (!out_) close(fd);
    }
    ~TemporaryFile() {
        if (out_) std::fclose(out_);
        if (!path_.empty() && pending_temp[0]) unlink(path_.c_str());
        pending_temp[0] = '\0';
        for (int k = 0; k < 3; ++k)
            if (watched_[k]) sigaction(ending_signals[k], &earlier_actions[k], nullptr);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    std::FILE* out() const { return out_; }

    // Closes the file and puts it in place of `target`; false if either fails.
    bool replace(const std::string& target) {
        bool closed = std::fclose(out_) == 0;
        out_ = nullptr;
        if (!closed || std::rename(path_.c_str(), target.c_str()) != 0) return false;
        pending_temp[0] = '\0';
        return true;
    }

private:
    void watch_signals() {
        struct sigaction action = {};
        action.sa_handler = remove_pending_temp_and_end;
        sigemptyset(&action.sa_mask);
        for (int s : ending_signals) sigaddset(&action.sa_mask, s);
        for (int k = 0; k < 3; ++k) {
            // A signal the process ignores (nohup) stays ignored.
            sigaction(ending_signals[k], nullptr, &earlier_actions[k]);
            if (earlier_actions[k].sa_handler == SIG_IGN) continue;
            watched_[k] = sigaction(ending_signals[k], &action, nullptr) == 0;
        }
    }

    std::string path_;
    std::FILE* out_ = nullptr;
    bool watched_[3] = {false, false, false};
};

std::string download(const std::string& url, const std::string& file) {
    if (file.empty()) return "no file name";
    TemporaryFile temp(file);
    if (!temp.out()) return download_reason::not_written;
    std::string reason = fetch(url, temp.out());
    if (reason.empty() && !temp.replace(file)) reason = download_reason::not_written;
    return reason;
}

}  // namespace

DownloadOutcome download_to_file(const std::string& url, const std::string& file) {
    std::string reason = download(url, file);
    transcript_download(url, file, reason);
    return {reason.empty(), reason};
}

}  // namespace platform
