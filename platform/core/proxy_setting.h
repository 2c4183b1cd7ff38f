// Which proxy serves an address, by a setting in the form Windows keeps
// its default one: a list of "[<scheme>=][<scheme>://]<server>[:<port>]"
// entries and a list of host patterns that go direct, each separated by
// ';' or blanks. No OS calls.
#pragma once

#include <string>

namespace platform {

struct ProxyServer {
    std::string host;  // "" when the address goes direct
    int port = 0;
    bool found() const { return !host.empty(); }
};

// The proxy for an address of `scheme` ("http", "https") at `host`: the
// first entry for that scheme, else the first for every scheme (port 80
// when it names none). None when `host` matches a pattern of `bypass`
// ('*' stands for any characters, "<local>" for any name without a dot).
ProxyServer proxy_for(const std::string& list, const std::string& bypass, const std::string& scheme,
                      const std::string& host);

}  // namespace platform
