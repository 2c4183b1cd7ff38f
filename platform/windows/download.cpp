// URL download into a local file through WinHTTP (part of Windows),
// synchronous, keeping the suite's download rules (download_rules.h): the
// bytes go to a temporary file in the target's folder that replaces the
// target only after a complete 200 reply with a body.
#include "platform/core/download.h"

#include <windows.h>
#include <winhttp.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/download_rules.h"

namespace platform {
namespace {

struct InternetHandle {
    HINTERNET handle;
    explicit InternetHandle(HINTERNET h) : handle(h) {}
    ~InternetHandle() {
        if (handle) WinHttpCloseHandle(handle);
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
};

struct SystemError {
    DWORD error;
    DownloadReason reason;
};
constexpr SystemError system_errors[] = {
    {ERROR_WINHTTP_NAME_NOT_RESOLVED, DownloadReason::host_not_found},
    {ERROR_WINHTTP_CANNOT_CONNECT, DownloadReason::no_connection},
    {ERROR_WINHTTP_TIMEOUT, DownloadReason::timed_out},
    {ERROR_WINHTTP_CONNECTION_ERROR, DownloadReason::cut_off},
    {ERROR_WINHTTP_INVALID_SERVER_RESPONSE, DownloadReason::not_understood},
    {ERROR_WINHTTP_HEADER_SIZE_OVERFLOW, DownloadReason::not_understood},
    {ERROR_WINHTTP_SECURE_FAILURE, DownloadReason::untrusted},
    // A handshake that failed; Wine reports a certificate turned down so too.
    {ERROR_WINHTTP_SECURE_CHANNEL_ERROR, DownloadReason::no_secure_connection},
    {ERROR_WINHTTP_SECURE_INVALID_CA, DownloadReason::untrusted},
    {ERROR_WINHTTP_SECURE_INVALID_CERT, DownloadReason::untrusted},
    {ERROR_WINHTTP_SECURE_CERT_CN_INVALID, DownloadReason::untrusted},
    {ERROR_WINHTTP_SECURE_CERT_DATE_INVALID, DownloadReason::untrusted},
    {ERROR_WINHTTP_SECURE_CERT_REVOKED, DownloadReason::untrusted},
    {ERROR_WINHTTP_SECURE_CERT_WRONG_USAGE, DownloadReason::untrusted},
    {ERROR_WINHTTP_INVALID_URL, DownloadReason::malformed_address},
    {ERROR_WINHTTP_UNRECOGNIZED_SCHEME, DownloadReason::unsupported_address},
};

// Why the last WinHTTP call failed.
DownloadFailure last_error_reason() {
    DWORD error = GetLastError();
    for (const SystemError& e : system_errors)
        if (e.error == error) return e.reason;
    return DownloadReason::network_failure;
}

long long now_ms() { return static_cast<long long>(GetTickCount64()); }

// Addresses are checked to be printable ASCII before they get here.
std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// A header's text as bytes; a character beyond ASCII becomes a space, which
// no address accepts.
std::string narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 0x80 ? char(c) : ' ';
    return out;
}

// Every value of header `query` of the reply, in order.
std::vector<std::wstring> header_values(HINTERNET request, DWORD query) {
    std::vector<std::wstring> values;
    for (DWORD index = 0;;) {
        DWORD before = index, size = 0;
        WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &size, &index);
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
        std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
        index = before;
        if (!WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, &value[0], &size, &index)) break;
        value.resize(size / sizeof(wchar_t));
        values.push_back(value);
        if (index == before) break;
    }
    return values;
}

// One request and its reply.
struct Exchange {
    HINTERNET session = nullptr;
    TransferClock* clock = nullptr;
    HANDLE out = INVALID_HANDLE_VALUE;  // the temporary file
    long status = 0;
    std::string location;       // of a redirect
    long long body_bytes = 0;
};

bool set_number(HINTERNET handle, DWORD option, DWORD value) {
    return WinHttpSetOption(handle, option, &value, sizeof value) != FALSE;
}

// Reads the body of a 200 reply into the file; "" when it came whole.
DownloadFailure read_body(HINTERNET request, Exchange& x, const std::vector<std::wstring>& lengths) {
    char buffer[16384];
    for (;;) {
        DWORD wait = static_cast<DWORD>(transfer_ms_left(*x.clock, now_ms()));
        if (!set_number(request, WINHTTP_OPTION_RECEIVE_TIMEOUT, wait)) return DownloadReason::no_service;
        // Only what has arrived: a read of a whole buffer would wait for it
        // to fill, however slowly the bytes drip.
        DWORD available = 0, read = 0;
        if (!WinHttpQueryDataAvailable(request, &available)) return last_error_reason();
        if (available == 0) break;
        if (!WinHttpReadData(request, buffer, available < sizeof buffer ? available : sizeof buffer, &read))
            return last_error_reason();
        if (read == 0) break;
        DWORD written = 0;
        if (!WriteFile(x.out, buffer, read, &written, NULL) || written != read) return DownloadReason::not_written;
        x.body_bytes += read;
        if (!transfer_in_time(*x.clock, now_ms(), x.body_bytes)) return DownloadReason::timed_out;
    }
    if (!lengths.empty() && std::to_string(x.body_bytes) != narrow(lengths[0])) return DownloadReason::cut_off;
    return {};
}

// One request for `fetched`; "" when the reply came whole (its status and
// redirect in `x`), else why not.
DownloadFailure exchange(const std::string& fetched, Exchange& x) {
    std::wstring url = wide(fetched);
    URL_COMPONENTS parts = {};
    parts.dwStructSize = sizeof parts;
    parts.dwHostNameLength = DWORD(-1);
    parts.dwUrlPathLength = DWORD(-1);
    parts.dwExtraInfoLength = DWORD(-1);
    if (!WinHttpCrackUrl(url.c_str(), 0, 0, &parts)) return last_error_reason();
    std::wstring host(parts.lpszHostName, parts.dwHostNameLength);
    std::wstring target = std::wstring(parts.lpszUrlPath, parts.dwUrlPathLength) +
                          std::wstring(parts.lpszExtraInfo, parts.dwExtraInfoLength);
    if (target.empty()) target = L"/";
    bool secure = parts.nScheme == INTERNET_SCHEME_HTTPS;

    InternetHandle connection(WinHttpConnect(x.session, host.c_str(), parts.nPort, 0));
    if (!connection.handle) return last_error_reason();
    // Certificate checks stay as WinHTTP has them: on.
    InternetHandle request(WinHttpOpenRequest(connection.handle, L"GET", target.c_str(), NULL, WINHTTP_NO_REFERER,
                                              WINHTTP_DEFAULT_ACCEPT_TYPES, secure ? WINHTTP_FLAG_SECURE : 0));
    if (!request.handle) return last_error_reason();
    const DownloadLimits& limits = x.clock->limits;
    int wait = static_cast<int>(transfer_ms_left(*x.clock, now_ms()));
    // Redirects are followed by the caller, one request each, by the shared rules.
    if (!set_number(request.handle, WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_REDIRECTS) ||
        !set_number(request.handle, WINHTTP_OPTION_REDIRECT_POLICY, WINHTTP_OPTION_REDIRECT_POLICY_NEVER) ||
        !WinHttpSetTimeouts(request.handle, int(limits.connect_ms), int(limits.connect_ms), wait, wait) ||
        !set_number(request.handle, WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, DWORD(wait)))
        return DownloadReason::no_service;
    if (!WinHttpSendRequest(request.handle, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !WinHttpReceiveResponse(request.handle, NULL))
        return last_error_reason();
    if (!transfer_in_time(*x.clock, now_ms(), 0)) return DownloadReason::timed_out;

    DWORD status = 0, size = sizeof status;
    if (!WinHttpQueryHeaders(request.handle, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                             WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
        return DownloadReason::not_understood;
    x.status = long(status);
    std::vector<std::wstring> locations = header_values(request.handle, WINHTTP_QUERY_LOCATION);
    if (is_followed_redirect(x.status) && !locations.empty()) {
        x.location = narrow(locations[0]);
        return {};
    }
    // An error page is never stored; no need to wait for it.
    if (x.status != 200) return {};
    // Two different lengths: which part is the image cannot be known.
    std::vector<std::wstring> lengths = header_values(request.handle, WINHTTP_QUERY_CONTENT_LENGTH);
    for (const std::wstring& length : lengths)
        if (length != lengths[0]) return DownloadReason::not_understood;
    return read_body(request.handle, x, lengths);
}

// Fetches `url`, following redirects by the rules, into `out`; "" after a
// complete 200 reply with a body, else the reason.
DownloadFailure fetch(const std::string& url, HANDLE out) {
    TransferClock clock = start_transfer_clock(download_limits(std::getenv(download_time_divisor_variable)), now_ms());
    return fetch_by_the_rules(url, [&](const std::string& address, ReplyEnd& reply) -> DownloadFailure {
        bool routed = false;
        std::string fetched = routed_address(address, routed);
        // A route names the one server to reach; no proxy stands in between.
        InternetHandle session(WinHttpOpen(L"Orrerix", routed ? WINHTTP_ACCESS_TYPE_NO_PROXY
                                                               : WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                           WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
        if (!session.handle) return DownloadReason::no_service;
        Exchange x;
        x.session = session.handle;
        x.clock = &clock;
        x.out = out;
        DownloadFailure failure = exchange(fetched, x);
        reply = {x.status, x.location, x.body_bytes};
        return failure;
    });
}

// A temporary file in the folder of `target`. It is marked for deletion
// from the start, so the system removes it even when the tool is ended
// mid-transfer; only `replace` keeps it, as the target.
class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target) {
        size_t slash = target.find_last_of("\\/");
        std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
        char name[MAX_PATH + 16];
        if (folder.size() > MAX_PATH - 14 || !GetTempFileNameA(folder.c_str(), "dl", 0, name)) return;
        path_ = name;
        handle_ = CreateFileA(name, GENERIC_WRITE | DELETE, 0, NULL, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
        if (handle_ != INVALID_HANDLE_VALUE && !mark_for_deletion(true)) close();
    }
    ~TemporaryFile() {
        close();
        if (!path_.empty() && !kept_) DeleteFileA(path_.c_str());
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    HANDLE out() const { return handle_; }

    // Puts the file in place of `target`; false if it cannot.
    bool replace(const std::string& target) {
        if (!mark_for_deletion(false)) return false;
        kept_ = CloseHandle(handle_) != FALSE;
        handle_ = INVALID_HANDLE_VALUE;
        if (kept_ && MoveFileExA(path_.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
        kept_ = false;
        return false;
    }

private:
    bool mark_for_deletion(bool on) {
        FILE_DISPOSITION_INFO disposition = {};
        disposition.DeleteFile = on ? TRUE : FALSE;
        return SetFileInformationByHandle(handle_, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
    }
    void close() {
        if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
        handle_ = INVALID_HANDLE_VALUE;
    }

    std::string path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool kept_ = false;
};

}  // namespace

DownloadOutcome download_to_file(const std::string& url, const std::string& file) {
    if (file.empty()) return outcome_of(DownloadReason::no_file_name);
    TemporaryFile temp(file);
    if (temp.out() == INVALID_HANDLE_VALUE) return outcome_of(DownloadReason::not_written);
    DownloadFailure failure = fetch(url, temp.out());
    if (!failure.failed() && !temp.replace(file)) failure = DownloadReason::not_written;
    return outcome_of(failure);
}

}  // namespace platform
