#include "platform/headless/script.h"

namespace platform {

ScriptCommand parse_script_line(std::string_view line) {
    size_t end = line.size();
    if (end > 0 && line[end - 1] == '\r') --end;
    size_t first = line.find_first_not_of(" \t");
    if (first >= end || line[first] == '#') return {};
    size_t blank = line.find(' ', first);
    if (blank >= end) return {line.substr(first, end - first), {}};
    return {line.substr(first, blank - first), line.substr(blank + 1, end - blank - 1)};
}

std::string unescape_script_text(std::string_view text) {
    // Most texts hold no escape at all: copied as they are.
    if (text.find('\\') == std::string_view::npos) return std::string(text);
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\\' && i + 1 < text.size()) {
            char e = text[i + 1];
            char mapped = e == '\\' ? '\\' : e == 't' ? '\t' : e == 'r' ? '\r' : e == 'n' ? '\n' : 0;
            if (mapped) {
                out += mapped;
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

bool split_number(std::string_view text, int& number, std::string_view& rest) {
    size_t end = 0;
    if (end < text.size() && (text[end] == '-' || text[end] == '+')) ++end;
    size_t digits = end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    if (end == digits || end - digits > 9) return false;
    if (end < text.size() && text[end] != ' ') return false;
    // At most nine digits: the value fits an int without overflow.
    int value = 0;
    for (size_t k = digits; k < end; ++k) value = value * 10 + (text[k] - '0');
    number = digits > 0 && text[0] == '-' ? -value : value;
    rest = end < text.size() ? text.substr(end + 1) : std::string_view();
    return true;
}

}  // namespace platform
