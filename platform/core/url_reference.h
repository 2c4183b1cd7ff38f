// A reference (a Location, say) resolved against the address it was read
// from, as RFC 3986 section 5.2 resolves it: the reference's own parts
// where it has them, the base's for the rest, the relative path merged with
// the base's folder and its "." and ".." segments removed. Nothing is
// checked or decoded here; the download rules decide what may be fetched.
// No OS calls.
#pragma once

#include <string>

namespace platform {

// The five parts of a reference, each with whether it is there at all
// (an empty query "?" is not the same as none).
struct ReferenceParts {
    std::string scheme, authority, path, query, fragment;
    bool has_scheme = false, has_authority = false, has_query = false, has_fragment = false;
};

// Split as RFC 3986 appendix B splits: a scheme only where letters, digits,
// "+", "-" and "." before the first ":" begin with a letter and no "/", "?"
// or "#" comes first.
inline ReferenceParts split_reference(const std::string& ref) {
    ReferenceParts parts;
    size_t k = 0;
    size_t colon = ref.find_first_of(":/?#");
    if (colon != std::string::npos && colon > 0 && ref[colon] == ':') {
        bool scheme = true;
        for (size_t i = 0; i < colon; ++i) {
            char c = ref[i];
            bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
            if (!letter && (i == 0 || !other)) scheme = false;
        }
        if (scheme) {
            parts.has_scheme = true;
            parts.scheme = ref.substr(0, colon);
            k = colon + 1;
        }
    }
    if (ref.compare(k, 2, "//") == 0) {
        size_t end = ref.find_first_of("/?#", k + 2);
        if (end == std::string::npos) end = ref.size();
        parts.has_authority = true;
        parts.authority = ref.substr(k + 2, end - k - 2);
        k = end;
    }
    size_t end = ref.find_first_of("?#", k);
    if (end == std::string::npos) end = ref.size();
    parts.path = ref.substr(k, end - k);
    k = end;
    if (k < ref.size() && ref[k] == '?') {
        end = ref.find('#', k);
        if (end == std::string::npos) end = ref.size();
        parts.has_query = true;
        parts.query = ref.substr(k + 1, end - k - 1);
        k = end;
    }
    if (k < ref.size()) {
        parts.has_fragment = true;
        parts.fragment = ref.substr(k + 1);
    }
    return parts;
}

// The path with its "." and ".." segments removed (RFC 3986 5.2.4): each
// ".." takes away the segment before it, never more than the path has.
inline std::string remove_dot_segments(std::string in) {
    std::string out;
    while (!in.empty()) {
        if (in.compare(0, 3, "../") == 0) {
            in.erase(0, 3);
        } else if (in.compare(0, 2, "./") == 0) {
            in.erase(0, 2);
        } else if (in.compare(0, 3, "/./") == 0) {
            in.erase(0, 2);
        } else if (in == "/.") {
            in = "/";
        } else if (in.compare(0, 4, "/../") == 0 || in == "/..") {
            in = "/" + in.substr(in.size() == 3 ? 3 : 4);
            size_t last = out.rfind('/');
            out.erase(last == std::string::npos ? 0 : last);
        } else if (in == "." || in == "..") {
            in.clear();
        } else {
            size_t next = in.find('/', 1);
            if (next == std::string::npos) next = in.size();
            out += in.substr(0, next);
            in.erase(0, next);
        }
    }
    return out;
}

// The parts put back together (RFC 3986 5.3).
inline std::string join_reference(const ReferenceParts& parts) {
    std::string out;
    if (parts.has_scheme) out += parts.scheme + ":";
    if (parts.has_authority) out += "//" + parts.authority;
    out += parts.path;
    if (parts.has_query) out += "?" + parts.query;
    if (parts.has_fragment) out += "#" + parts.fragment;
    return out;
}

// `ref` resolved against the absolute address `base` (RFC 3986 5.2.2, the
// strict form: a reference with a scheme is taken as it is).
inline std::string resolve_reference(const std::string& base, const std::string& ref) {
    ReferenceParts b = split_reference(base);
    ReferenceParts r = split_reference(ref);
    ReferenceParts t = r;
    if (r.has_scheme) {
        t.path = remove_dot_segments(r.path);
        return join_reference(t);
    }
    t.has_scheme = b.has_scheme;
    t.scheme = b.scheme;
    if (r.has_authority) {
        t.path = remove_dot_segments(r.path);
        return join_reference(t);
    }
    t.has_authority = b.has_authority;
    t.authority = b.authority;
    if (r.path.empty()) {
        t.path = b.path;
        if (!r.has_query) {
            t.has_query = b.has_query;
            t.query = b.query;
        }
    } else if (r.path[0] == '/') {
        t.path = remove_dot_segments(r.path);
    } else {
        // The merge (5.2.3): the reference after the base's last "/", or
        // after "/" when the base has an authority and no path.
        size_t slash = b.path.rfind('/');
        std::string folder = b.has_authority && b.path.empty() ? "/"
                             : slash == std::string::npos   ? ""
                                                            : b.path.substr(0, slash + 1);
        t.path = remove_dot_segments(folder + r.path);
    }
    return join_reference(t);
}

}  // namespace platform
