// URL download into a local file through WinHTTP (part of Windows),
// synchronous, keeping the suite's download rules (download_rules.h): one
// request and its reply at a time, the redirects followed by the shared
// rules, and a watchdog that holds every wait to the transfer's limits.
#include "platform/core/download.h"

// WinSock's header goes before <windows.h>.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>
#include <psapi.h>
#include <winhttp.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/core/download_rules.h"
#include "platform/windows/temporary_file.h"
#include "platform/windows/winhttp_reasons.h"

namespace platform {
namespace {

long long now_ms() { return static_cast<long long>(GetTickCount64()); }

struct InternetHandle {
    HINTERNET handle;
    explicit InternetHandle(HINTERNET h) : handle(h) {}
    ~InternetHandle() {
        if (handle) WinHttpCloseHandle(handle);
    }
    InternetHandle(const InternetHandle&) = delete;
    InternetHandle& operator=(const InternetHandle&) = delete;
};

// The memory the process has taken, in bytes.
unsigned long long process_memory() {
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    return K32GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters) ? counters.PagefileUsage : 0;
}

// A reply's head larger than max_head_bytes never reaches us whole where
// WinHTTP bounds it; where it does not, the process growing by this much
// while a reply is under way shows a head that never ends.
constexpr unsigned long long max_growth_bytes = 32ULL * 1024 * 1024;
constexpr DWORD memory_look_ms = 50;
// How long a call ended by its connection's end may take to return before
// its handles are closed under it.
constexpr DWORD handles_grace_ms = 1000;

// Shuts every connected TCP socket of the process whose peer has `port`:
// the transfer's, as no other connection is open while a tool downloads.
// Where closing a WinHTTP handle does not end the call under way (Wine),
// the end of its connection does.
void shut_connections_to(INTERNET_PORT port) {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
    for (UINT_PTR value = 4; value < 0x10000; value += 4) {
        SOCKET socket = static_cast<SOCKET>(value);
        int type = 0, size = sizeof type;
        if (getsockopt(socket, SOL_SOCKET, SO_TYPE, reinterpret_cast<char*>(&type), &size) != 0 ||
            type != SOCK_STREAM)
            continue;
        sockaddr_storage peer = {};
        int peer_size = sizeof peer;
        if (getpeername(socket, reinterpret_cast<sockaddr*>(&peer), &peer_size) != 0) continue;
        u_short peer_port = peer.ss_family == AF_INET    ? reinterpret_cast<sockaddr_in*>(&peer)->sin_port
                            : peer.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6*>(&peer)->sin6_port
                                                         : 0;
        if (ntohs(peer_port) == port) shutdown(socket, SD_BOTH);
    }
    WSACleanup();
}

// Ends a request when its transfer runs out of time or its head outgrows
// any bound, whatever WinHTTP is waiting for: WinHTTP's own timeouts
// restart on every byte, so a server trickling its head would hold a call
// for ever. Closing the handles ends the call under way on Windows; the
// end of the connection does so everywhere.
class Watchdog {
public:
    Watchdog(TransferClock& clock, long long bytes, INTERNET_PORT port, InternetHandle& session,
             InternetHandle& connection, InternetHandle& request)
        : clock_(clock), bytes_(bytes), port_(port), handles_{&request, &connection, &session} {
        InitializeCriticalSection(&lock_);
        memory_at_start_ = process_memory();
        stop_ = CreateEventA(NULL, TRUE, FALSE, NULL);
        if (stop_) thread_ = CreateThread(NULL, 0, &Watchdog::run, this, 0, NULL);
    }
    ~Watchdog() {
        if (thread_) {
            SetEvent(stop_);
            WaitForSingleObject(thread_, INFINITE);
            CloseHandle(thread_);
        }
        if (stop_) CloseHandle(stop_);
        DeleteCriticalSection(&lock_);
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    bool watching() const { return thread_ != NULL; }
    // The bytes received so far; false once the transfer is out of time.
    bool progress(long long bytes) {
        EnterCriticalSection(&lock_);
        bytes_ = bytes;
        bool in_time = verdict_ == DownloadReason::none && transfer_in_time(clock_, now_ms(), bytes_);
        LeaveCriticalSection(&lock_);
        return in_time;
    }
    // Why the watchdog ended the request, none while it has not.
    DownloadReason verdict() {
        EnterCriticalSection(&lock_);
        DownloadReason verdict = verdict_;
        LeaveCriticalSection(&lock_);
        return verdict;
    }

private:
    static DWORD WINAPI run(void* self) {
        static_cast<Watchdog*>(self)->watch();
        return 0;
    }
    void watch() {
        for (;;) {
            EnterCriticalSection(&lock_);
            long long now = now_ms();
            if (!transfer_in_time(clock_, now, bytes_))
                verdict_ = DownloadReason::timed_out;
            else if (memory_at_start_ && process_memory() > memory_at_start_ + max_growth_bytes)
                verdict_ = DownloadReason::not_understood;
            DownloadReason verdict = verdict_;
            DWORD wait = DWORD(transfer_ms_left(clock_, now));
            LeaveCriticalSection(&lock_);
            if (verdict != DownloadReason::none) {
                // The connection first: its end makes the call under way
                // fail, and its owner then closes the handles itself. Closing
                // them here while that call still runs raced with it (a
                // download under heavy load never ended), so they are closed
                // here only when the call has not ended a while later, as
                // through a proxy, whose port is another. The owner looks at
                // the handles only once this thread has ended.
                shut_connections_to(port_);
                if (WaitForSingleObject(stop_, handles_grace_ms) != WAIT_TIMEOUT) return;
                for (InternetHandle* h : handles_) {
                    if (h->handle) WinHttpCloseHandle(h->handle);
                    h->handle = nullptr;
                }
                return;
            }
            if (WaitForSingleObject(stop_, wait < memory_look_ms ? wait : memory_look_ms) != WAIT_TIMEOUT) return;
        }
    }

    TransferClock& clock_;
    long long bytes_;
    INTERNET_PORT port_;
    InternetHandle* handles_[3];
    unsigned long long memory_at_start_ = 0;
    CRITICAL_SECTION lock_;
    HANDLE stop_ = NULL;
    HANDLE thread_ = NULL;
    DownloadReason verdict_ = DownloadReason::none;
};

// Addresses are checked to be printable ASCII before they get here.
std::wstring wide(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// A header's text as bytes; a character beyond ASCII becomes a space, which
// no address or number accepts.
std::string narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text) out += c < 0x80 ? char(c) : ' ';
    return out;
}

// Every value of header `query` of the reply, in order.
std::vector<std::string> header_values(HINTERNET request, DWORD query) {
    std::vector<std::string> values;
    for (DWORD index = 0;;) {
        DWORD before = index, size = 0;
        WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER, &size, &index);
        if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) break;
        std::wstring value(size / sizeof(wchar_t) + 1, L'\0');
        index = before;
        if (!WinHttpQueryHeaders(request, query, WINHTTP_HEADER_NAME_BY_INDEX, &value[0], &size, &index)) break;
        value.resize(size / sizeof(wchar_t));
        values.push_back(narrow(value));
        if (index == before) break;
    }
    return values;
}

bool set_number(HINTERNET handle, DWORD option, DWORD value) {
    return WinHttpSetOption(handle, option, &value, sizeof value) != FALSE;
}

// One request and its reply.
struct Exchange {
    InternetHandle* session = nullptr;
    TransferClock* clock = nullptr;
    HANDLE out = INVALID_HANDLE_VALUE;  // the temporary file
    long long bytes_before = 0;         // body bytes of earlier replies of this download
    long status = 0;
    std::string location;  // of a redirect
    long long body_bytes = 0;
};

// Why the transfer ends once it is no longer in time.
DownloadFailure out_of_time(Watchdog& watchdog) {
    DownloadReason verdict = watchdog.verdict();
    return verdict != DownloadReason::none ? verdict : DownloadReason::timed_out;
}

// Why the last WinHTTP call failed: the watchdog's verdict when it ended
// it. Once the head has come, a failed read is a transfer cut off.
DownloadFailure call_failure(Watchdog& watchdog, bool in_body = false) {
    DWORD error = GetLastError();
    DownloadReason verdict = watchdog.verdict();
    if (verdict != DownloadReason::none) return verdict;
    DownloadReason reason = system_error_reason(error);
    return in_body && reason == DownloadReason::network_failure ? DownloadReason::cut_off : reason;
}

// Reads the body of a 200 reply into the file; none when it came whole:
// with a length, exactly that many bytes, else up to WinHTTP's clean end.
DownloadFailure read_body(HINTERNET request, Exchange& x, Watchdog& watchdog, long long length) {
    char buffer[16384];
    for (;;) {
        // Only what has arrived: a read of a whole buffer would wait for it
        // to fill, however slowly the bytes drip.
        DWORD available = 0, read = 0;
        if (!WinHttpQueryDataAvailable(request, &available)) return call_failure(watchdog, true);
        if (available == 0) break;
        if (!WinHttpReadData(request, buffer, available < sizeof buffer ? available : sizeof buffer, &read))
            return call_failure(watchdog, true);
        if (read == 0) break;
        if (x.bytes_before + x.body_bytes + read > max_body_bytes) return DownloadReason::too_large;
        DWORD written = 0;
        if (!WriteFile(x.out, buffer, read, &written, NULL) || written != read) return DownloadReason::not_written;
        x.body_bytes += read;
        if (!watchdog.progress(x.bytes_before + x.body_bytes)) return out_of_time(watchdog);
    }
    if (watchdog.verdict() != DownloadReason::none) return watchdog.verdict();
    if (length >= 0 && x.body_bytes != length) return DownloadReason::cut_off;
    return {};
}

// The final reply's head, after any interim 1xx replies; none when it came.
DownloadFailure receive_head(HINTERNET request, Exchange& x, Watchdog& watchdog) {
    for (int interim = 0; interim < 16; ++interim) {
        if (!WinHttpReceiveResponse(request, NULL)) {
            // A WinHTTP that does not go on past an interim reply (Wine).
            if (interim > 0 && watchdog.verdict() == DownloadReason::none) return DownloadReason::not_understood;
            return call_failure(watchdog);
        }
        DWORD status = 0, size = sizeof status;
        if (!WinHttpQueryHeaders(request, WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                                 WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX))
            return DownloadReason::not_understood;
        x.status = long(status);
        if (status < 100 || status >= 200 || status == 101) return {};
    }
    return DownloadReason::not_understood;
}

// One request for `fetched`; none when the reply came whole (its status
// and redirect in `x`), else why not.
DownloadFailure exchange(const std::string& fetched, Exchange& x) {
    UrlParts parts = split_url(fetched);
    bool secure = parts.scheme == "https";
    INTERNET_PORT port = INTERNET_PORT(parts.port > 0 ? parts.port : secure ? 443 : 80);
    std::wstring host = wide(parts.host.size() > 2 && parts.host[0] == '['
                                 ? parts.host.substr(1, parts.host.size() - 2)
                                 : parts.host);
    std::wstring target = wide(parts.path.empty() ? "/" + parts.query : parts.path + parts.query);

    InternetHandle connection(WinHttpConnect(x.session->handle, host.c_str(), port, 0));
    if (!connection.handle) return system_error_reason(GetLastError());
    // Certificate checks stay as WinHTTP has them: on.
    InternetHandle request(WinHttpOpenRequest(connection.handle, L"GET", target.c_str(), NULL, WINHTTP_NO_REFERER,
                                              WINHTTP_DEFAULT_ACCEPT_TYPES, secure ? WINHTTP_FLAG_SECURE : 0));
    if (!request.handle) return system_error_reason(GetLastError());
    const DownloadLimits& limits = x.clock->limits;
    int wait = static_cast<int>(transfer_ms_left(*x.clock, now_ms()));
    // Redirects are followed by the caller, one request each, by the shared rules.
    if (!set_number(request.handle, WINHTTP_OPTION_DISABLE_FEATURE, WINHTTP_DISABLE_REDIRECTS) ||
        !set_number(request.handle, WINHTTP_OPTION_REDIRECT_POLICY, WINHTTP_OPTION_REDIRECT_POLICY_NEVER) ||
        !WinHttpSetTimeouts(request.handle, int(limits.connect_ms), int(limits.connect_ms), wait, wait))
        return DownloadReason::no_service;
    // Where WinHTTP has it, the head's size is bounded before it is taken in.
    set_number(request.handle, WINHTTP_OPTION_MAX_RESPONSE_HEADER_SIZE, DWORD(max_head_bytes));
    // Closed by the watchdog when time runs out: the calls below take the handle as it is now.
    HINTERNET r = request.handle;
    Watchdog watchdog(*x.clock, x.bytes_before, port, *x.session, connection, request);
    if (!watchdog.watching()) return DownloadReason::no_service;
    if (!WinHttpSendRequest(r, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0))
        return call_failure(watchdog);
    DownloadFailure failure = receive_head(r, x, watchdog);
    if (failure.failed()) return failure;
    if (!watchdog.progress(x.bytes_before)) return out_of_time(watchdog);
    DWORD head_size = 0;
    WinHttpQueryHeaders(r, WINHTTP_QUERY_RAW_HEADERS_CRLF, WINHTTP_HEADER_NAME_BY_INDEX, WINHTTP_NO_OUTPUT_BUFFER,
                        &head_size, WINHTTP_NO_HEADER_INDEX);
    if (head_size / sizeof(wchar_t) > max_head_bytes) return DownloadReason::not_understood;

    std::vector<std::string> locations = header_values(r, WINHTTP_QUERY_LOCATION);
    if (is_followed_redirect(x.status) && !locations.empty()) {
        x.location = locations[0];
        return {};
    }
    // An error page is never stored; no need to wait for it.
    if (x.status != 200) return {};
    std::vector<std::string> lengths = header_values(r, WINHTTP_QUERY_CONTENT_LENGTH);
    bool chunked = false;
    for (const std::string& coding : header_values(r, WINHTTP_QUERY_TRANSFER_ENCODING))
        chunked = chunked || lower_ascii(coding).find("chunked") != std::string::npos;
    long long length = -1;
    if (!chunked && !lengths.empty()) {
        if (!content_length_of(lengths, length)) return DownloadReason::not_understood;
        if (x.bytes_before + length > max_body_bytes) return DownloadReason::too_large;
    }
    return read_body(r, x, watchdog, length);
}

// Fetches `url`, following redirects by the rules, into `out`; none after
// a complete 200 reply with a body, else the reason.
DownloadFailure fetch(const std::string& url, HANDLE out) {
    TransferClock clock = start_transfer_clock(download_limits(std::getenv(download_time_divisor_variable)), now_ms());
    long long received = 0;
    return fetch_by_the_rules(url, [&](const std::string& address, ReplyEnd& reply) -> DownloadFailure {
        bool routed = false;
        std::string fetched = routed_address(address, routed);
        // A route names the one server to reach; no proxy stands in between.
        InternetHandle session(WinHttpOpen(L"Orrerix", routed ? WINHTTP_ACCESS_TYPE_NO_PROXY
                                                               : WINHTTP_ACCESS_TYPE_DEFAULT_PROXY,
                                           WINHTTP_NO_PROXY_NAME, WINHTTP_NO_PROXY_BYPASS, 0));
        if (!session.handle) return DownloadReason::no_service;
        Exchange x;
        x.session = &session;
        x.clock = &clock;
        x.out = out;
        x.bytes_before = received;
        DownloadFailure failure = exchange(fetched, x);
        received += x.body_bytes;
        reply = {x.status, x.location, x.body_bytes};
        return failure;
    });
}

}  // namespace

DownloadOutcome download_to_file(const std::string& url, const std::string& file) {
    if (file.empty()) return outcome_of(DownloadReason::no_file_name);
    TemporaryFile temp(file);
    if (temp.out() == INVALID_HANDLE_VALUE) return outcome_of(DownloadReason::not_written);
    DownloadFailure failure = fetch(url, temp.out());
    if (!failure.failed() && !temp.replace()) failure = DownloadReason::not_written;
    return outcome_of(failure);
}

}  // namespace platform
