// The rule by which a certificate's names cover the host asked for, the one
// the Windows client keeps and libcurl with OpenSSL keeps on Linux.
#include <gtest/gtest.h>

#include "platform/core/certificate_name.h"

namespace {

using platform::CertificateNames;

const std::string localhost4("\x7f\0\0\x01", 4);
const std::string localhost6 = std::string(15, '\0') + "\x01";

TEST(CertificateName, EachCertificateCoversOnlyItsHosts) {
    struct Case {
        const char* name;
        CertificateNames names;
        const char* host;
        bool covered;
    };
    const Case cases[] = {
        {"exact name", {{"good.test"}, {}, ""}, "good.test", true},
        {"case and trailing dot", {{"Good.TEST."}, {}, ""}, "good.test.", true},
        {"another name", {{"www.example.org"}, {}, ""}, "good.test", false},
        {"a longer name", {{"good.test"}, {}, ""}, "a.good.test", false},
        {"one of several", {{"www.example.org", "good.test"}, {}, ""}, "good.test", true},
        {"wildcard for its label", {{"*.example.test"}, {}, ""}, "a.example.test", true},
        {"wildcard over two labels", {{"*.example.test"}, {}, ""}, "a.b.example.test", false},
        {"wildcard for its bare suffix", {{"*.example.test"}, {}, ""}, "example.test", false},
        {"wildcard over a single label", {{"*.test"}, {}, ""}, "good.test", false},
        {"wildcard over a single label with its dot", {{"*.test."}, {}, ""}, "good.test", false},
        {"wildcard inside a label", {{"a*.example.test"}, {}, ""}, "ab.example.test", false},
        {"wildcard not leftmost", {{"a.*.test"}, {}, ""}, "a.b.test", false},
        {"wildcard for an empty label", {{"*.example.test"}, {}, ""}, ".example.test", false},
        {"address name for its address", {{}, {localhost4}, ""}, "127.0.0.1", true},
        {"address name for another", {{}, {localhost4}, ""}, "127.0.0.2", false},
        {"DNS name spelling the address", {{"127.0.0.1"}, {}, ""}, "127.0.0.1", false},
        {"DNS name spelling it beside another address", {{"127.0.0.1"}, {std::string("\x7f\0\0\x02", 4)}, ""},
         "127.0.0.1", false},
        {"wildcard for an address", {{"*.0.0.1"}, {}, ""}, "127.0.0.1", false},
        {"address name for a DNS host", {{}, {localhost4}, "good.test"}, "good.test", false},
        {"IPv6 address name", {{}, {localhost6}, ""}, "[::1]", true},
        {"IPv6 host for an IPv4 name", {{}, {localhost4}, ""}, "::1", false},
        {"common name without alternative names", {{}, {}, "good.test"}, "good.test", true},
        {"common name beside alternative names", {{"www.example.org"}, {}, "good.test"}, "good.test", false},
        {"common name spelling the address", {{}, {}, "127.0.0.1"}, "127.0.0.1", true},
        {"wildcard common name", {{}, {}, "*.test"}, "good.test", false},
        {"no names", {{}, {}, ""}, "good.test", false},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::certificate_names_host(c.names, c.host), c.covered) << c.name;
}

TEST(CertificateName, AddressesReadAsTheirBytes) {
    struct Case {
        const char* text;
        std::string bytes;  // "" for no address
    };
    const Case cases[] = {
        {"127.0.0.1", localhost4},
        {"255.255.255.255", "\xff\xff\xff\xff"},
        {"256.0.0.1", ""},
        {"1.2.3", ""},
        {"1.2.3.4.", ""},
        {"1..2.3", ""},
        {"0127.0.0.1", ""},
        {"good.test", ""},
        {"::1", localhost6},
        {"[::1]", localhost6},
        {"::", std::string(16, '\0')},
        {"1::", std::string("\0\x01", 2) + std::string(14, '\0')},
        {"fe80::1:2", std::string("\xfe\x80", 2) + std::string(10, '\0') + std::string("\0\x01\0\x02", 4)},
        {"::ffff:127.0.0.1", std::string(10, '\0') + "\xff\xff" + localhost4},
        {"1:2:3:4:5:6:7:8",
         std::string("\0\x01\0\x02\0\x03\0\x04\0\x05\0\x06\0\x07\0\x08", 16)},
        {"1:2:3:4:5:6:7", ""},
        {"1:2:3:4:5:6:7:8:9", ""},
        {"1::2::3", ""},
        {"1:::2", ""},
        {"::1:", ""},
        {"12345::", ""},
        {"g::", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::address_bytes(c.text), c.bytes) << c.text;
}

}  // namespace
