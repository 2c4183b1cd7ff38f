// The downloaders' host table as the Wine test build sees it: the real table,
// with every service answered by the loopback server whose base URL the test
// puts in ORRERIX_LOOPBACK_URL (plain http, no certificate to forge). The
// server's port is chosen when the test runs, so the URL is read then.
#pragma once

#include <cstdlib>

#define base_url_of real_base_url_of
#include "../../../../downloaders/hosts.h"
#undef base_url_of

namespace downloaders {

inline const char* base_url_of(Service) {
    const char* url = std::getenv("ORRERIX_LOOPBACK_URL");
    // Without it, a port nothing listens on: the download fails.
    return url ? url : "http://127.0.0.1:1";
}

}  // namespace downloaders
