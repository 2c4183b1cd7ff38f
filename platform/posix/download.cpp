// URL download into a local file with libcurl, synchronous. The bytes go to
// a temporary file next to the target, which replaces the target only after
// a complete transfer with a success status, so a failed download never
// destroys the last good file.
#include "platform/core/download.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include <curl/curl.h>

#include "platform/core/transcript.h"
#include "platform/download_status.h"

namespace platform {
namespace {

constexpr long connect_timeout_s = 30;  // give up connecting after this
constexpr long stall_time_s = 60;       // abandon a transfer this long below...
constexpr long stall_speed_bytes_per_s = 1;  // ...this speed
constexpr long max_redirects = 5;

std::string last_failure;

// Plain words for the transfer errors a user meets; others keep libcurl's text.
struct TransferError {
    CURLcode code;
    const char* reason;
};
constexpr TransferError transfer_errors[] = {
    {CURLE_COULDNT_RESOLVE_HOST, "host not found"},
    {CURLE_COULDNT_CONNECT, "no connection to the server"},
    {CURLE_OPERATION_TIMEDOUT, "timed out"},
    {CURLE_PARTIAL_FILE, "the transfer was cut off"},
    {CURLE_RECV_ERROR, "the transfer was cut off"},
    {CURLE_GOT_NOTHING, "the server sent no reply"},
    {CURLE_TOO_MANY_REDIRECTS, "too many redirects"},
    {CURLE_WRITE_ERROR, "the file could not be written"},
    {CURLE_PEER_FAILED_VERIFICATION, "the server's certificate is not trusted"},
    {CURLE_UNSUPPORTED_PROTOCOL, "unsupported address"},
    {CURLE_URL_MALFORMAT, "malformed address"},
};

std::string transfer_error_reason(CURLcode code) {
    for (const TransferError& e : transfer_errors)
        if (e.code == code) return e.reason;
    return curl_easy_strerror(code);
}

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// Splits "scheme://[user@]host[:port]/path?query" into its host and what
// follows the authority (path and query).
void split_url(const std::string& url, std::string& host, std::string& rest) {
    size_t start = url.find("://");
    start = start == std::string::npos ? 0 : start + 3;
    size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos) end = url.size();
    std::string authority = url.substr(start, end - start);
    rest = url.substr(end);
    size_t at = authority.rfind('@');
    if (at != std::string::npos) authority.erase(0, at + 1);
    size_t colon = authority.rfind(':');
    if (colon != std::string::npos && authority.find(']', colon) == std::string::npos)
        authority.erase(colon);
    host = lower(authority);
}

// The address actually fetched: a routed host's base URL plus the original
// path and query.
std::string routed_url(const std::string& url, bool& routed) {
    std::string host, rest;
    split_url(url, host, rest);
    std::string base;
    routed = find_download_route(host, base);
    if (!routed) return url;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + (rest.empty() || rest[0] != '/' ? "/" + rest : rest);
}

// The folder part of `file` with its separator ("" for a bare name).
std::string folder_of(const std::string& file) {
    size_t slash = file.rfind('/');
    return slash == std::string::npos ? "" : file.substr(0, slash + 1);
}

struct CurlSession {
    CURL* handle;
    CurlSession() {
        static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        handle = initialised ? curl_easy_init() : nullptr;
    }
    ~CurlSession() {
        if (handle) curl_easy_cleanup(handle);
    }
};

// Runs the transfer into `out`; "" on a complete transfer with a 2xx status,
// else the reason.
std::string transfer(const std::string& url, bool routed, std::FILE* out) {
    CurlSession session;
    CURL* curl = session.handle;
    if (!curl) return "the download service could not start";
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, out);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, connect_timeout_s);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, stall_speed_bytes_per_s);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stall_time_s);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, max_redirects);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never leaves https for plain http.
    bool secure = lower(url.substr(0, 8)) == "https://";
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
    // A route names the one server to reach; no proxy stands in between.
    if (routed) curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");

    CURLcode code = curl_easy_perform(curl);
    if (code != CURLE_OK) return transfer_error_reason(code);
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) return "HTTP " + std::to_string(status);
    return "";
}

std::string download(const std::string& url, const std::string& file) {
    if (file.empty()) return "no file name";
    std::string temp = folder_of(file) + ".download-XXXXXX";
    int fd = mkstemp(&temp[0]);
    if (fd < 0) return "the file could not be written";
    // mkstemp makes the file private; the image gets the usual permissions.
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    std::FILE* out = fdopen(fd, "wb");
    if (!out) {
        close(fd);
        unlink(temp.c_str());
        return "the file could not be written";
    }

    bool routed = false;
    std::string reason = transfer(routed_url(url, routed), routed, out);
    if (std::fclose(out) != 0 && reason.empty()) reason = "the file could not be written";
    if (reason.empty() && std::rename(temp.c_str(), file.c_str()) != 0)
        reason = "the file could not be written";
    if (!reason.empty()) unlink(temp.c_str());
    return reason;
}

}  // namespace

DownloadOutcome download_to_file(const std::string& url, const std::string& file) {
    last_failure = download(url, file);
    return {last_failure.empty(), last_failure};
}

const std::string& last_download_failure() { return last_failure; }

std::string download_failure_reason(HRESULT result) {
    if (result == S_OK) return "";
    return last_failure.empty() ? "error " + std::to_string(result) : last_failure;
}

}  // namespace platform

extern "C" HRESULT WINAPI URLDownloadToFileA(LPUNKNOWN, LPCSTR url, LPCSTR file, DWORD, LPBINDSTATUSCALLBACK) {
    std::string u = url ? url : "", f = file ? file : "";
    platform::DownloadOutcome outcome = platform::download_to_file(u, f);
    platform::transcript_line("download " + platform::quoted(u) + " " + platform::quoted(f) +
                              (outcome.ok ? " ok" : " failed"));
    return outcome.ok ? S_OK : E_FAIL;
}
