// Stand-in until URL downloads are built: every download fails.
#include "platform/core/download.h"

#include <map>

namespace platform {
namespace {
std::map<std::string, std::string> routes;
std::string last_failure;
}  // namespace

DownloadOutcome download_to_file(const std::string&, const std::string&) {
    last_failure = "downloads are not available in this build";
    return {false, last_failure};
}

void set_download_route(const std::string& host, const std::string& base_url) { routes[host] = base_url; }

const std::string& last_download_failure() { return last_failure; }

}  // namespace platform
