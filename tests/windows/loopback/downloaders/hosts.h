// The downloaders' host table as the Wine test build sees it: the real table,
// with every service answered by the loopback server the test starts at
// ORRERIX_LOOPBACK_URL (plain http, no certificate to forge).
#pragma once

#define base_url_of real_base_url_of
#include "../../../../downloaders/hosts.h"
#undef base_url_of

namespace downloaders {

constexpr const char* base_url_of(Service) { return ORRERIX_LOOPBACK_URL; }

}  // namespace downloaders
