#include "platform/core/certificate_name.h"

#include <cctype>

namespace platform {
namespace {

std::string without_trailing_dot(std::string name) {
    if (!name.empty() && name.back() == '.') name.pop_back();
    return name;
}

bool same_ignoring_case(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Dotted decimal, four parts of 0 to 255, no part empty or longer than three digits.
std::string ipv4_bytes(const std::string& text) {
    std::string bytes;
    size_t at = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (at >= text.size() || text[at] != '.') return "";
            ++at;
        }
        size_t digits = 0;
        int value = 0;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])) && digits < 3) {
            value = value * 10 + (text[at++] - '0');
            ++digits;
        }
        if (digits == 0 || value > 255) return "";
        bytes += static_cast<char>(value);
    }
    return at == text.size() ? bytes : "";
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// Groups of up to four hex digits, one "::" for a run of zero groups, and
// dotted decimal as the last 32 bits.
std::string ipv6_bytes(const std::string& text) {
    std::string head, tail;
    bool compressed = false;
    size_t at = 0;
    if (text.compare(0, 2, "::") == 0) {
        compressed = true;
        at = 2;
    }
    while (at < text.size()) {
        std::string& out = compressed ? tail : head;
        size_t end = text.find(':', at);
        std::string group = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (end == std::string::npos && group.find('.') != std::string::npos) {
            std::string v4 = ipv4_bytes(group);
            if (v4.empty()) return "";
            out += v4;
            at = text.size();
            break;
        }
        if (group.empty() || group.size() > 4) return "";
        int value = 0;
        for (char c : group) {
            int h = hex_value(c);
            if (h < 0) return "";
            value = value * 16 + h;
        }
        out += static_cast<char>(value >> 8);
        out += static_cast<char>(value & 0xff);
        if (end == std::string::npos) {
            at = text.size();
            break;
        }
        at = end + 1;
        if (at < text.size() && text[at] == ':') {
            if (compressed) return "";
            compressed = true;
            ++at;
        } else if (at == text.size()) {
            return "";  // a single colon at the end
        }
    }
    size_t given = head.size() + tail.size();
    if (given > 16 || (!compressed && given != 16) || (compressed && given == 16)) return "";
    return head + std::string(16 - given, '\0') + tail;
}

}  // namespace

std::string address_bytes(const std::string& host) {
    if (host.size() > 2 && host.front() == '[' && host.back() == ']')
        return ipv6_bytes(host.substr(1, host.size() - 2));
    if (host.find(':') != std::string::npos) return ipv6_bytes(host);
    return ipv4_bytes(host);
}

bool dns_name_matches(const std::string& pattern_text, const std::string& host_text) {
    std::string pattern = without_trailing_dot(pattern_text), host = without_trailing_dot(host_text);
    if (pattern.empty() || host.empty()) return false;
    if (pattern.compare(0, 2, "*.") != 0) return same_ignoring_case(pattern, host);
    // The wildcard's suffix must keep at least two labels, and an address is never a wildcard's.
    std::string suffix = pattern.substr(1);
    if (suffix.find('.', 1) == std::string::npos || !address_bytes(host).empty()) return false;
    size_t first_dot = host.find('.');
    return first_dot != std::string::npos && first_dot > 0 && same_ignoring_case(host.substr(first_dot), suffix);
}

bool certificate_names_host(const CertificateNames& names, const std::string& host) {
    std::string address = address_bytes(host);
    if (!address.empty()) {
        for (const std::string& a : names.addresses)
            if (a == address) return true;
    } else {
        for (const std::string& d : names.dns)
            if (dns_name_matches(d, host)) return true;
    }
    if (!names.dns.empty() || !names.addresses.empty()) return false;
    // No alternative names: the common name, which is never a wildcard for an address.
    return dns_name_matches(names.common_name, host);
}

}  // namespace platform
