// Download routes: addresses of a routed host are fetched from another base
// URL (a loopback test server), on every system.
#include <map>

#include "platform/core/download.h"
#include "platform/core/download_rules.h"

namespace platform {
namespace {

std::map<std::string, std::string>& routes() {
    static std::map<std::string, std::string> table;  // lower-case host -> base URL
    return table;
}

// The host of "scheme://[user@]host[:port]/path?query", in lower case, and
// what follows the authority (path and query).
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
    if (colon != std::string::npos && authority.find(']', colon) == std::string::npos) authority.erase(colon);
    host = lower_ascii(authority);
}

}  // namespace

void set_download_route(const std::string& host, const std::string& base_url) {
    routes()[lower_ascii(host)] = base_url;
}

bool find_download_route(const std::string& host, std::string& base_url) {
    auto it = routes().find(lower_ascii(host));
    if (it == routes().end()) return false;
    base_url = it->second;
    return true;
}

std::string routed_address(const std::string& url, bool& routed) {
    std::string host, rest, base;
    split_url(url, host, rest);
    routed = find_download_route(host, base);
    if (!routed) return url;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + (rest.empty() || rest[0] != '/' ? "/" + rest : rest);
}

}  // namespace platform
