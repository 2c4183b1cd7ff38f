#include "platform/core/rc_script.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

enum class Token { end, number, string, word, comma, begin, finish, newline };

// A small scanner over the script; it tracks the line for error messages.
struct Scanner {
    const std::string& s;
    size_t i = 0;
    int line = 1;
    Token kind = Token::end;
    std::string text;  // word or string contents
    long long number = 0;
    std::string error;

    explicit Scanner(const std::string& source) : s(source) {}

    bool fail(const std::string& reason) {
        if (error.empty()) error = "line " + std::to_string(line) + ": " + reason;
        return false;
    }

    void skip_space_and_comments() {
        for (;;) {
            while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r')) ++i;
            if (s.compare(i, 2, "//") == 0) {
                while (i < s.size() && s[i] != '\n') ++i;
            } else if (s.compare(i, 2, "/*") == 0) {
                size_t e = s.find("*/", i + 2);
                for (size_t k = i; k < (e == std::string::npos ? s.size() : e); ++k)
                    if (s[k] == '\n') ++line;
                i = e == std::string::npos ? s.size() : e + 2;
            } else {
                return;
            }
        }
    }

    // Reads the next token; numbers may be decimal or hexadecimal, with a
    // leading minus, and joined with '|' as the resource compiler allows.
    bool next() {
        skip_space_and_comments();
        text.clear();
        if (i >= s.size()) { kind = Token::end; return true; }
        char c = s[i];
        if (c == '\n') { ++i; ++line; kind = Token::newline; return true; }
        if (c == ',') { ++i; kind = Token::comma; return true; }
        if (c == '{') { ++i; kind = Token::begin; return true; }
        if (c == '}') { ++i; kind = Token::finish; return true; }
        if (c == '"') return read_string();
        if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) return read_number();
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '#') {
            while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_' ||
                                    s[i] == '#' || s[i] == '.'))
                text += s[i++];
            kind = Token::word;
            if (text == "BEGIN") kind = Token::begin;
            if (text == "END") kind = Token::finish;
            return true;
        }
        return fail("unexpected character " + describe(c));
    }

    // A character for a message: printable ones quoted, others in hex, so
    // that no control byte of a broken script reaches a terminal.
    static std::string describe(char c) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b < 0x7F) return std::string("'") + c + "'";
        char hex[8];
        std::snprintf(hex, sizeof hex, "0x%02X", unsigned(b));
        return hex;
    }

    bool read_string() {
        ++i;
        for (;;) {
            if (i >= s.size() || s[i] == '\n') return fail("unterminated string");
            char c = s[i++];
            if (c == '"') {
                if (i < s.size() && s[i] == '"') { text += '"'; ++i; continue; }
                break;
            }
            if (c == '\\' && i < s.size()) {
                char e = s[i++];
                switch (e) {
                    case 'n': text += '\n'; break;
                    case 't': text += '\t'; break;
                    case 'r': text += '\r'; break;
                    case '\\': text += '\\'; break;
                    case '"': text += '"'; break;
                    default: text += '\\'; text += e; break;
                }
                continue;
            }
            text += c;
        }
        kind = Token::string;
        return true;
    }

    bool read_term(long long& value) {
        bool negative = false;
        if (s[i] == '-') { negative = true; ++i; }
        if (i >= s.size() || !std::isdigit(static_cast<unsigned char>(s[i])))
            return fail("number expected");
        size_t start = i;
        int base = 10;
        if (s.compare(i, 2, "0x") == 0 || s.compare(i, 2, "0X") == 0) { base = 16; i += 2; start = i; }
        while (i < s.size() && std::isxdigit(static_cast<unsigned char>(s[i]))) {
            if (base == 10 && !std::isdigit(static_cast<unsigned char>(s[i]))) break;
            ++i;
        }
        if (i == start) return fail("number expected");
        value = std::strtoll(s.substr(start, i - start).c_str(), nullptr, base);
        // Every number of a template is a 32-bit value; a longer one would
        // be cut silently.
        if (value > 0xFFFFFFFFLL || (negative && value > 0x80000000LL))
            return fail("number out of range");
        if (i < s.size() && (s[i] == 'L' || s[i] == 'l')) ++i;  // long suffix
        if (negative) value = -value;
        return true;
    }

    bool read_number() {
        long long value = 0;
        if (!read_term(value)) return false;
        for (;;) {
            skip_space_and_comments();
            if (i >= s.size() || s[i] != '|') break;
            ++i;
            skip_space_and_comments();
            long long more = 0;
            if (i >= s.size() || !read_term(more)) return fail("number expected after '|'");
            value |= more;
        }
        number = value;
        kind = Token::number;
        return true;
    }

    // Next token that is not a line end.
    bool next_significant() {
        do {
            if (!next()) return false;
        } while (kind == Token::newline);
        return true;
    }
};

struct Parser {
    Scanner sc;
    ResourceScript& out;
    int language = 0, sublanguage = 0, code_page = 0;

    Parser(const std::string& text, ResourceScript& script) : sc(text), out(script) {}

    bool expect_number(long long& v, const char* what) {
        if (!sc.next_significant()) return false;
        if (sc.kind != Token::number) return sc.fail(std::string(what) + " expected");
        v = sc.number;
        return true;
    }
    bool expect_comma() {
        if (!sc.next_significant()) return false;
        if (sc.kind != Token::comma) return sc.fail("',' expected");
        return true;
    }
    bool expect_string(std::string& v, const char* what) {
        if (!sc.next_significant()) return false;
        if (sc.kind != Token::string) return sc.fail(std::string(what) + " expected");
        v = sc.text;
        return true;
    }
    // A list "n, n, n, n" of `count` numbers.
    bool numbers(long long* v, int count, const char* what) {
        for (int k = 0; k < count; ++k) {
            if (k > 0 && !expect_comma()) return false;
            if (!expect_number(v[k], what)) return false;
        }
        return true;
    }

    bool language_statement(int& lang, int& sub) {
        long long v[2];
        if (!numbers(v, 2, "language number")) return false;
        lang = int(v[0]);
        sub = int(v[1]);
        return true;
    }

    // "#pragma code_page(1252)"; other preprocessor lines are not used by the
    // suite's scripts and are refused, so that nothing is silently misread.
    bool directive() {
        size_t end = sc.s.find('\n', sc.i);
        std::string rest = sc.s.substr(sc.i, end == std::string::npos ? std::string::npos : end - sc.i);
        sc.i = end == std::string::npos ? sc.s.size() : end;
        if (sc.text != "#pragma") return sc.fail("unsupported directive " + sc.text);
        size_t open = rest.find("code_page(");
        if (open == std::string::npos) return true;  // other pragmas change nothing here
        code_page = std::atoi(rest.c_str() + open + 10);
        return true;
    }

    bool control(DialogTemplate& d) {
        ControlTemplate c;
        long long v[5];
        if (!expect_string(c.text, "control text") || !expect_comma()) return false;
        if (!expect_number(v[0], "control id") || !expect_comma()) return false;
        c.id = int(v[0]);
        if (!sc.next_significant()) return false;
        if (sc.kind != Token::string && sc.kind != Token::word) return sc.fail("control class expected");
        c.class_name = sc.text;
        if (!expect_comma() || !expect_number(v[0], "control style")) return false;
        c.style = uint32_t(v[0]);
        for (int k = 0; k < 4; ++k)
            if (!expect_comma() || !expect_number(v[1 + k], "control position")) return false;
        c.x = int(v[1]); c.y = int(v[2]); c.width = int(v[3]); c.height = int(v[4]);
        // Optional extended style and help identifier, then the end of the line.
        if (!sc.next()) return false;
        if (sc.kind == Token::comma) {
            if (!expect_number(v[0], "extended style")) return false;
            c.ex_style = uint32_t(v[0]);
            if (!sc.next()) return false;
            if (sc.kind == Token::comma) {
                if (!expect_number(v[0], "help id")) return false;
                c.help_id = uint32_t(v[0]);
                if (!sc.next()) return false;
            }
        }
        if (sc.kind != Token::newline && sc.kind != Token::end)
            return sc.fail("end of CONTROL statement expected");
        d.controls.push_back(c);
        return true;
    }

    bool dialog(int id) {
        DialogTemplate d;
        d.id = id;
        d.language = language;
        d.sublanguage = sublanguage;
        d.code_page = code_page;
        long long v[4];
        if (!numbers(v, 4, "dialog position")) return false;
        d.x = int(v[0]); d.y = int(v[1]); d.width = int(v[2]); d.height = int(v[3]);
        // Header statements up to BEGIN.
        for (;;) {
            if (!sc.next_significant()) return false;
            if (sc.kind == Token::begin) break;
            if (sc.kind != Token::word) return sc.fail("dialog statement expected");
            std::string w = sc.text;
            if (w == "STYLE") {
                if (!expect_number(v[0], "style")) return false;
                d.style = uint32_t(v[0]);
            } else if (w == "EXSTYLE") {
                if (!expect_number(v[0], "extended style")) return false;
                d.ex_style = uint32_t(v[0]);
            } else if (w == "CAPTION") {
                if (!expect_string(d.caption, "caption")) return false;
            } else if (w == "LANGUAGE") {
                if (!language_statement(d.language, d.sublanguage)) return false;
            } else if (w == "FONT") {
                if (!expect_number(v[0], "font size") || !expect_comma()) return false;
                d.font_size = int(v[0]);
                if (!expect_string(d.font_face, "font name")) return false;
                long long f[3] = {0, 0, 0};
                for (int k = 0; k < 3; ++k) {
                    if (!expect_comma() || !expect_number(f[k], "font attribute")) return false;
                }
                d.font_weight = int(f[0]); d.font_italic = int(f[1]); d.font_charset = int(f[2]);
            } else {
                return sc.fail("unknown dialog statement " + w);
            }
        }
        // Controls up to END.
        for (;;) {
            if (!sc.next_significant()) return false;
            if (sc.kind == Token::finish) break;
            if (sc.kind == Token::end) return sc.fail("END expected");
            if (sc.kind != Token::word || sc.text != "CONTROL") return sc.fail("CONTROL expected");
            if (!control(d)) return false;
        }
        for (const DialogTemplate& other : out.dialogs)
            if (other.id == id) return sc.fail("dialog " + std::to_string(id) + " defined twice");
        out.dialogs.push_back(d);
        return true;
    }

    bool run() {
        for (;;) {
            if (!sc.next_significant()) return false;
            if (sc.kind == Token::end) return true;
            if (sc.kind == Token::word && sc.text[0] == '#') {
                if (!directive()) return false;
                continue;
            }
            if (sc.kind == Token::word && sc.text == "LANGUAGE") {
                if (!language_statement(language, sublanguage)) return false;
                continue;
            }
            if (sc.kind != Token::number) return sc.fail("resource id expected");
            int id = int(sc.number);
            if (!sc.next_significant()) return false;
            if (sc.kind == Token::word && sc.text == "DIALOGEX") {
                if (!dialog(id)) return false;
            } else if (sc.kind == Token::number && sc.number == 24 && id == 1) {
                if (!expect_string(out.manifest_file, "manifest file name")) return false;
            } else {
                return sc.fail("DIALOGEX or manifest expected");
            }
        }
    }
};

}  // namespace

bool parse_rc(const std::string& text, ResourceScript& script, std::string& error) {
    script = ResourceScript{};
    Parser p(text, script);
    bool ok = p.run();
    error = ok ? std::string() : p.sc.error;
    return ok;
}

}  // namespace platform
