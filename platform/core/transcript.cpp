#include "platform/core/transcript.h"

#include "platform/core/ansi_text.h"

namespace platform {
namespace {
std::FILE* sink = nullptr;
bool texts = false;
}  // namespace

void set_transcript(std::FILE* out, bool with_texts) {
    sink = out;
    texts = with_texts;
}

bool transcript_texts() { return sink != nullptr && texts; }

void transcript_line(const std::string& line) {
    if (!sink) return;
    std::fputs(line.c_str(), sink);
    std::fputc('\n', sink);
}

std::string escape_text(const std::string& ansi) {
    std::string out;
    for (char c : ansi_to_utf8(ansi)) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            case '\n': out += "\\n"; break;
            default: out += c;
        }
    }
    return out;
}

std::string quoted(const std::string& ansi) {
    std::string out = "\"";
    for (char c : escape_text(ansi)) {
        if (c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

}  // namespace platform
