// Whether a server certificate's names cover the host asked for, by the rule
// libcurl keeps with OpenSSL on Linux, so that both systems take the same
// certificates: an address host matches only an address name of the
// certificate, never a DNS name spelling it; a DNS name may be a wildcard
// only as its whole leftmost label, for exactly one label, and never over a
// single-label suffix; the subject's common name counts only when the
// certificate has no alternative names at all. Names compare ignoring case
// and a trailing dot.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct CertificateNames {
    std::vector<std::string> dns;        // the DNS names of the subject alternative names
    std::vector<std::string> addresses;  // its IP addresses, as bytes (4 or 16)
    std::string common_name;             // the subject's last common name, "" for none
};

// The bytes of `host` as an IPv4 (dotted decimal) or IPv6 address (brackets
// allowed); "" when it is no address.
std::string address_bytes(const std::string& host);

// Whether DNS name `pattern` (of a certificate) names `host`.
bool dns_name_matches(const std::string& pattern, const std::string& host);

// Whether a certificate with `names` is issued for `host`.
bool certificate_names_host(const CertificateNames& names, const std::string& host);

}  // namespace platform
