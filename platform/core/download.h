// URL download into a local file, synchronous, as URLDownloadToFileA does.
#pragma once

#include <string>

namespace platform {

struct DownloadOutcome {
    bool ok = false;
    std::string reason;  // why it failed, e.g. "HTTP 404"
};

// Downloads `url` into `file`.
DownloadOutcome download_to_file(const std::string& url, const std::string& file);

// Downloads from `host` go to `base_url` instead (loopback test servers).
// Routes live in the platform library; downloads, with libcurl, only in the
// programs that download.
void set_download_route(const std::string& host, const std::string& base_url);
// The base URL routed for `host` (compared ignoring case), if any.
bool find_download_route(const std::string& host, std::string& base_url);

// The reason of the last failed download, "" after a success.
const std::string& last_download_failure();

}  // namespace platform
