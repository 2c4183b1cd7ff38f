// Downloads in the browser: the page loads the image from its address and
// keeps it under the file's name, where the shell's "open" shows it. A
// browser shows a cross-site image without reading its bytes, so no
// cross-origin rule stands in the way, and nothing is written to any disk.
// The address rules and the reasons' words are those of every system.
#include <emscripten.h>

#include <cstdlib>

#include "platform/core/download.h"
#include "platform/core/download_rules.h"
#include "platform/core/transcript.h"

namespace platform {
namespace {

// clang-format off
// 1: shown, 0: no image at the address, 2: no answer within `deadline_ms`.
EM_ASYNC_JS(int, page_load_image, (const char* url, const char* file, double deadline_ms), {
    return await Orrerix.loadImage(UTF8ToString(url), UTF8ToString(file), deadline_ms);
});
// clang-format on

DownloadFailure download(const std::string& url, const std::string& file) {
    if (file.empty()) return DownloadReason::no_file_name;
    DownloadFailure failure = address_failure(url);
    if (failure.failed()) return failure;
    bool routed = false;
    std::string address = routed_address(url, routed);
    switch (page_load_image(address.c_str(), file.c_str(), double(download_limits(std::getenv(download_time_divisor_variable)).total_ms))) {
        case 1: return {};
        case 2: return DownloadReason::timed_out;
        default: return DownloadReason::no_image;
    }
}

}  // namespace

DownloadOutcome download_to_file(const std::string& url, const std::string& file) {
    DownloadOutcome outcome = outcome_of(download(url, file));
    transcript_download(url, file, outcome.reason);
    return outcome;
}

}  // namespace platform
