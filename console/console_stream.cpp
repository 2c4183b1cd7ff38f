#include "console/console_stream.h"

#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <iostream>
#include <limits>
#else
#include <cstdlib>
#include <limits>
#endif

namespace horizal {
namespace io {

#ifdef __EMSCRIPTEN__

void put_line(const std::string& text) { std::cout << text << std::endl; }
bool read_number(float& value) { return bool(std::cin >> value); }
bool read_number(double& value) { return bool(std::cin >> value); }
bool ended() { return std::cin.eof(); }
void drop_line() {
    std::cin.clear();
    std::cin.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}
int peek() { return std::cin.peek(); }
void take() { std::cin.get(); }
bool get_line(std::string& line) { return bool(std::getline(std::cin, line)); }

#else

namespace {

bool at_end = false;  // the stream's eofbit: set once the input ran out
bool failed = false;  // its failbit: set by a failed read, cleared by drop_line

int next() {
    int c = std::getc(stdin);
    if (c == EOF) at_end = true;
    return c;
}
void give_back(int c) {
    if (c != EOF) std::ungetc(c, stdin);
}
bool is_space(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool is_digit(int c) { return c >= '0' && c <= '9'; }

// The characters the C++ library's number reader takes, in its order: a
// sign, leading zeros (kept as one), digits with one point, then 'e' or 'E'
// after some digit with an optional sign and digits. The first character
// that does not fit stays in the input.
bool number_text(std::string& text) {
    if (at_end || failed) return false;
    int c;
    do c = next();
    while (c != EOF && is_space(c));
    if (c == EOF) return false;
    if (c == '+' || c == '-') {
        text += char(c);
        c = next();
    }
    bool mantissa = false;
    if (c == '0') {
        text += '0';
        mantissa = true;
        while (c == '0') c = next();
    }
    bool point = false, exponent = false;
    while (c != EOF) {
        if (is_digit(c)) {
            text += char(c);
            mantissa = true;
        } else if (c == '.' && !point && !exponent) {
            text += '.';
            point = true;
        } else if ((c == 'e' || c == 'E') && !exponent && mantissa) {
            text += 'e';
            exponent = true;
            c = next();
            if (c == '+' || c == '-')
                text += char(c);
            else
                continue;
        } else {
            break;
        }
        c = next();
    }
    give_back(c);
    return true;
}

// The whole text as a number, as the library converts it: a text that is
// not all number, or a value past the type's range, fails.
template <typename Number, typename Convert>
bool convert(Number& value, Convert strto) {
    std::string text;
    if (!number_text(text)) {
        failed = true;
        return false;
    }
    char* end = nullptr;
    Number v = strto(text.c_str(), &end);
    bool whole = !text.empty() && end && *end == '\0';
    bool in_range = v <= std::numeric_limits<Number>::max() && v >= -std::numeric_limits<Number>::max();
    value = whole ? v : 0;
    if (!whole || !in_range) failed = true;
    return !failed;
}

}  // namespace

void put_line(const std::string& text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

bool read_number(float& value) { return convert(value, [](const char* s, char** e) { return std::strtof(s, e); }); }
bool read_number(double& value) { return convert(value, [](const char* s, char** e) { return std::strtod(s, e); }); }

bool ended() { return at_end; }

void drop_line() {
    failed = false;
    at_end = false;
    int c;
    do c = next();
    while (c != EOF && c != '\n');
}

int peek() {
    if (at_end || failed) return EOF;
    int c = next();
    give_back(c);
    return c;
}

void take() {
    if (!at_end && !failed) next();
}

bool get_line(std::string& line) {
    line.clear();
    if (at_end || failed) {
        failed = true;
        return false;
    }
    int c;
    size_t taken = 0;
    while ((c = next()) != EOF && c != '\n') {
        line += char(c);
        ++taken;
    }
    if (c == EOF && taken == 0) {
        failed = true;
        return false;
    }
    return true;
}

#endif

}  // namespace io
}  // namespace horizal
