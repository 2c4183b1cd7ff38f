#include "platform/core/transcript.h"

#include "platform/core/ansi_text.h"

namespace platform {
namespace {
std::FILE* sink = nullptr;
bool texts = false;

bool is_control(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; }

void append_hex_escape(std::string& out, char c) {
    static const char digits[] = "0123456789ABCDEF";
    unsigned char b = static_cast<unsigned char>(c);
    out += "\\x";
    out += digits[b >> 4];
    out += digits[b & 0xF];
}
}  // namespace

void set_transcript(std::FILE* out, bool with_texts) {
    sink = out;
    texts = with_texts;
}

bool transcript_texts() { return sink != nullptr && texts; }

void transcript_line(const std::string& line) {
    if (!sink) return;
    // Texts come escaped; this keeps any control byte that reached a line
    // some other way from the terminal, and a NUL from cutting the line.
    // A line without one, as nearly all are, is copied as it is. The buffer
    // is kept from line to line, so a line costs no allocation.
    static std::string out;
    bool plain = true;
    for (char c : line) plain &= !is_control(c);
    if (plain) {
        out.assign(line);
    } else {
        out.clear();
        for (char c : line) {
            if (is_control(c))
                append_hex_escape(out, c);
            else
                out += c;
        }
    }
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), sink);
}

std::string escape_text(const std::string& ansi) {
    std::string out;
    append_escaped_text(out, ansi);
    return out;
}

void append_escaped_text(std::string& out, const std::string& ansi) {
    // Printable ASCII without a backslash, as most texts are, stays as it is.
    bool plain = true;
    for (char c : ansi) plain &= c >= 0x20 && c < 0x7F && c != '\\';
    if (plain) {
        out += ansi;
        return;
    }
    for (char c : ansi_to_utf8(ansi)) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default:
                if (is_control(c))
                    append_hex_escape(out, c);
                else
                    out += c;
        }
    }
}

std::string quoted(const std::string& ansi) {
    std::string out = "\"";
    for (char c : escape_text(ansi)) {
        if (c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

void transcript_download(const std::string& url, const std::string& file, const std::string& reason) {
    transcript_line("download " + quoted(url) + " " + quoted(file) + (reason.empty() ? " ok" : " failed"));
}

}  // namespace platform
