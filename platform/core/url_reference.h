// A reference (a Location, say) resolved against the address it was read
// from, as RFC 3986 section 5.2 resolves it: the reference's own parts
// where it has them, the base's for the rest, the relative path merged with
// the base's folder and its "." and ".." segments removed. Nothing is
// checked or decoded here; the download rules decide what may be fetched.
// No OS calls.
#pragma once

#include <string>

namespace platform {

// Where a reference's parts end, as RFC 3986 appendix B splits it:
// scheme_end after the scheme's ":" (0 when there is none; letters, digits,
// "+", "-" and "." beginning with a letter, before any "/", "?" or "#"),
// path_begin after the "//" authority if any, path_end at the "?" or "#".
struct ReferenceSpans {
    size_t scheme_end = 0, path_begin = 0, path_end = 0;
};

inline ReferenceSpans reference_spans(const std::string& ref) {
    ReferenceSpans s;
    size_t colon = ref.find_first_of(":/?#");
    if (colon != std::string::npos && colon > 0 && ref[colon] == ':') {
        s.scheme_end = colon + 1;
        for (size_t i = 0; i < colon; ++i) {
            char c = ref[i];
            bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
            bool other = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
            if (!letter && (i == 0 || !other)) s.scheme_end = 0;
        }
    }
    s.path_begin = s.scheme_end;
    if (ref.compare(s.path_begin, 2, "//") == 0) s.path_begin = ref.find_first_of("/?#", s.path_begin + 2);
    if (s.path_begin == std::string::npos) s.path_begin = ref.size();
    s.path_end = ref.find_first_of("?#", s.path_begin);
    if (s.path_end == std::string::npos) s.path_end = ref.size();
    return s;
}

// The length of the "." or ".." segment at c[k] (one that ends at a "/" or
// at the end, c[size], which is a NUL), 0 for any other.
inline size_t dot_segment_at(const char* c, size_t k, size_t size) {
    size_t n = c[k] == '.' ? (c[k + 1] == '.' ? 2 : 1) : 0;
    return n && (k + n == size || c[k + n] == '/') ? n : 0;
}

// Removes the "." and ".." segments (RFC 3986 5.2.4) of the path that fills
// `s` from `start` on, in place: each ".." takes away the segment before it,
// never more than the path has. The input is read at `p`, never behind the
// output written up to `w`; a "/." or "/.." that ends it becomes "/" there.
inline void remove_dot_segments_from(std::string& s, size_t start) {
    char* c = &s[0];
    size_t size = s.size(), p = start, w = start;
    while (p < size) {
        size_t n = dot_segment_at(c, p, size);
        if (n) {
            p += n + (p + n < size);  // "./" or "../" leading, or all that is left
        } else if (c[p] == '/' && (n = dot_segment_at(c, p + 1, size)) != 0) {
            p += n;  // at the segment's last "."
            if (p + 1 < size) ++p;
            else c[p] = '/';
            if (n == 2) {
                while (w > start && c[--w] != '/') {
                }
            }
        } else {
            do c[w++] = c[p++];
            while (p < size && c[p] != '/');
        }
    }
    s.erase(w);
}

inline std::string remove_dot_segments(std::string path) {
    remove_dot_segments_from(path, 0);
    return path;
}

// `ref` resolved against the absolute address `base` (RFC 3986 5.2.2, the
// strict form: a reference with a scheme is taken as it is).
inline std::string resolve_reference(const std::string& base, const std::string& ref) {
    ReferenceSpans r = reference_spans(ref), b = reference_spans(base);
    std::string out;
    if (r.path_begin > 0) {  // a scheme or an authority of its own
        out = base.substr(0, r.scheme_end ? 0 : b.scheme_end) + ref.substr(0, r.path_begin);
    } else if (r.path_end == 0) {
        // No path: the base's, and its query unless the reference has one.
        return base.substr(0, ref[0] == '?' ? b.path_end : base.find('#')) + ref;
    } else {
        out = base.substr(0, b.path_begin);
        if (ref[0] != '/') {
            // The merge (5.2.3): after the base path's last "/", or after "/"
            // when the base has an authority and no path.
            size_t slash = base.rfind('/', b.path_end - 1);
            if (slash != std::string::npos && slash >= b.path_begin)
                out += base.substr(b.path_begin, slash + 1 - b.path_begin);
            else if (b.path_begin > b.scheme_end)
                out += '/';
        }
    }
    size_t path = r.path_begin > 0 ? out.size() : b.path_begin;
    out += ref.substr(r.path_begin, r.path_end - r.path_begin);
    remove_dot_segments_from(out, path);
    return out += ref.substr(r.path_end);
}

}  // namespace platform
