#include <map>

#include "platform/core/download.h"
#include "platform/core/window.h"

namespace platform {
namespace {
std::map<std::string, std::string>& routes() {
    static std::map<std::string, std::string> table;  // host -> base URL
    return table;
}
}  // namespace

void set_download_route(const std::string& host, const std::string& base_url) {
    routes()[host] = base_url;
}

bool find_download_route(const std::string& host, std::string& base_url) {
    for (const auto& [routed_host, base] : routes())
        if (equal_ignoring_case(routed_host, host)) {
            base_url = base;
            return true;
        }
    return false;
}

}  // namespace platform
