// The proxy Windows' default setting names for an address (the one WinHTTP
// keeps, set with `netsh winhttp set proxy`), read at download time from
// WinHTTP's library only for addresses that are not routed.
#pragma once

#include <string>

#include "platform/core/proxy_setting.h"

namespace platform {

// None when the setting names no proxy for `host` or cannot be read.
ProxyServer system_proxy(const std::string& scheme, const std::string& host);

}  // namespace platform
