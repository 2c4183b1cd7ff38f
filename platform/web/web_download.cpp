// URLDownloadToFileA in the browser: the page loads the image from its
// address and keeps it under the file's name, where the shell's "open" shows
// it. A browser shows a cross-site image without reading its bytes, so no
// cross-origin rule stands in the way, and nothing is written to any disk.
#include <emscripten.h>

#include "platform/core/download.h"
#include "platform/core/transcript.h"
#include "platform/download_status.h"

namespace platform {
namespace {

std::string last_failure;

// clang-format off
// 1: shown, 0: no image at the address, 2: no answer in time.
EM_ASYNC_JS(int, page_load_image, (const char* url, const char* file), {
    return await Orrerix.loadImage(UTF8ToString(url), UTF8ToString(file));
});
// clang-format on

// Why a load failed, in the words of the desktop's reasons.
const char* const load_failures[] = {"", "no image at this address", "timed out"};

// The address actually loaded: for a routed host, the original path and
// query on its base URL ("" is the serving site itself).
std::string routed_url(const std::string& url) {
    size_t start = url.find("://");
    if (start == std::string::npos) return url;
    start += 3;
    size_t end = url.find_first_of("/?#", start);
    if (end == std::string::npos) end = url.size();
    std::string host = url.substr(start, end - start), base;
    if (!find_download_route(host, base)) return url;
    std::string rest = url.substr(end);
    return base + (rest.empty() || rest[0] != '/' ? "/" + rest : rest);
}

}  // namespace

DownloadOutcome download_to_file(const std::string& url, const std::string& file) {
    if (file.empty()) {
        last_failure = "no file name";
    } else {
        int result = page_load_image(routed_url(url).c_str(), file.c_str());
        last_failure = load_failures[result == 1 ? 0 : result == 2 ? 2 : 1];
    }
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
