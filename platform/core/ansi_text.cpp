#include "platform/core/ansi_text.h"

namespace platform {
namespace {

// Code page 1252 at 0x80..0x9F; 0 marks the five unassigned bytes.
constexpr unsigned short high_block[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

void append_utf8(std::string& out, unsigned code) {
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

// The code point of the UTF-8 sequence at `i`, advancing `i` past it; a
// sequence that is invalid, truncated, overlong, a surrogate or beyond
// U+10FFFF gives 0xFFFD and ends before the first byte that cannot continue
// it, so no byte after it is lost.
unsigned next_code_point(const std::string& utf8, size_t& i) {
    unsigned char lead = utf8[i++];
    if (lead < 0x80) return lead;
    // Continuation bytes the lead announces; none for a stray continuation
    // byte or a lead that no valid sequence uses.
    int more = lead >= 0xF8 ? -1 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (more < 0) return 0xFFFD;
    unsigned code = lead & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        if (i >= utf8.size() || (static_cast<unsigned char>(utf8[i]) & 0xC0) != 0x80) return 0xFFFD;
        code = (code << 6) | (static_cast<unsigned char>(utf8[i++]) & 0x3F);
    }
    constexpr unsigned smallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < smallest[more] || (code >= 0xD800 && code < 0xE000) || code > 0x10FFFF) return 0xFFFD;
    return code;
}

// Bytes 1 to 0x7F are the same in both encodings, and most texts hold
// nothing else.
bool plain_ascii(const std::string& text) {
    for (unsigned char c : text)
        if (c == 0 || c >= 0x80) return false;
    return true;
}

}  // namespace

std::string ansi_to_utf8(const std::string& ansi) {
    if (plain_ascii(ansi)) return ansi;
    std::string out;
    out.reserve(ansi.size());
    for (unsigned char c : ansi) {
        unsigned code = c;
        if (c >= 0x80 && c < 0xA0) code = high_block[c - 0x80] ? high_block[c - 0x80] : 0xFFFD;
        append_utf8(out, code);
    }
    return out;
}

std::string utf8_to_ansi(const std::string& utf8) {
    if (plain_ascii(utf8)) return utf8;
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned code = next_code_point(utf8, i);
        // A NUL becomes '?' as well: it would cut the text in every C string.
        if ((code > 0 && code < 0x80) || (code >= 0xA0 && code < 0x100)) {
            out += char(code);
            continue;
        }
        char mapped = '?';
        for (unsigned k = 0; k < 32; ++k)
            if (high_block[k] == code && code != 0) mapped = char(0x80 + k);
        out += mapped;
    }
    return out;
}

}  // namespace platform
