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

}  // namespace

std::string ansi_to_utf8(const std::string& ansi) {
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
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char c = utf8[i];
        unsigned code = c;
        size_t len = 1;
        if (c >= 0xC0 && c < 0xE0 && i + 1 < utf8.size()) {
            code = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
            len = 2;
        } else if (c >= 0xE0 && c < 0xF0 && i + 2 < utf8.size()) {
            code = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
            len = 3;
        } else if (c >= 0xF0) {
            code = 0xFFFD;
            len = i + 3 < utf8.size() ? 4 : utf8.size() - i;
        } else if (c >= 0x80) {
            code = 0xFFFD;  // a stray continuation byte
        }
        i += len;
        if (code < 0x80 || (code >= 0xA0 && code < 0x100)) {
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
