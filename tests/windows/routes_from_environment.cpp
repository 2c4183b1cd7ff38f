// Linked only into the Wine tests' builds of the downloaders: at start, every
// service host is routed to the loopback server named by ORRERIX_LOOPBACK_URL
// (its port chosen by the test at run time). The addresses stay the real
// https ones, so the download rules judge redirects as they would for real.
#include <cstdlib>
#include <string>

#include "downloaders/hosts.h"
#include "platform/core/download.h"

namespace {

struct RoutesFromEnvironment {
    RoutesFromEnvironment() {
        const char* base = std::getenv("ORRERIX_LOOPBACK_URL");
        if (!base) return;
        for (const downloaders::ServiceHost& s : downloaders::service_hosts) {
            std::string url = s.base_url;
            platform::set_download_route(url.substr(url.find("://") + 3), base);
        }
    }
} routes_from_environment;

}  // namespace
