// Which proxy the Windows download takes from the system's default setting.
#include <string>

#include <gtest/gtest.h>

#include "platform/core/proxy_setting.h"

namespace {

using platform::proxy_for;

TEST(ProxySetting, TheSchemesOwnEntryThenTheCommonOneUnlessTheHostGoesDirect) {
    struct Case {
        const char* list;
        const char* bypass;
        const char* scheme;
        const char* host;
        const char* proxy;  // "host:port", "" for direct
    };
    const Case cases[] = {
        {"proxy.lan:3128", "", "https", "services.swpc.noaa.gov", "proxy.lan:3128"},
        {"proxy.lan", "", "http", "a.org", "proxy.lan:80"},
        {"http://proxy.lan:8080", "", "https", "a.org", "proxy.lan:8080"},
        {"http=p1:81;https=p2:82", "", "https", "a.org", "p2:82"},
        {"http=p1:81 https=p2:82", "", "http", "a.org", "p1:81"},
        {"http=p1:81", "", "https", "a.org", ""},
        {"all:3128;https=p2:82", "", "https", "a.org", "p2:82"},
        {"[::1]:3128", "", "https", "a.org", "::1:3128"},
        {"proxy.lan:3128", "*.noaa.gov; <local>", "https", "services.SWPC.noaa.gov", ""},
        {"proxy.lan:3128", "*.noaa.gov; <local>", "https", "intranet", ""},
        {"proxy.lan:3128", "*.noaa.gov; <local>", "https", "noaa.gov.example", "proxy.lan:3128"},
        {"proxy.lan:3128", "10.*", "http", "10.1.2.3", ""},
        {"proxy.lan:x", "", "https", "a.org", ""},
        {"", "", "https", "a.org", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " | " + c.bypass + " | " + c.host);
        platform::ProxyServer proxy = proxy_for(c.list, c.bypass, c.scheme, c.host);
        EXPECT_EQ(proxy.found() ? proxy.host + ":" + std::to_string(proxy.port) : "", c.proxy);
    }
}

}  // namespace
