#include "support/c_number.h"

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <locale.h>

namespace {
bool digit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

std::string leading_number(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;
    std::string number;
    if (*p == '+' || *p == '-') number += *p++;
    size_t mantissa_digits = 0;
    for (; digit(*p); ++p, ++mantissa_digits) number += *p;
    if (*p == '.' && (mantissa_digits > 0 || digit(p[1]))) {
        number += *p++;
        for (; digit(*p); ++p, ++mantissa_digits) number += *p;
    }
    if (mantissa_digits == 0) return "";
    if (std::strchr("eEdD", *p) != nullptr && *p != '\0') {
        const char* q = p + 1;
        std::string exponent = "e";
        if (*q == '+' || *q == '-') exponent += *q++;
        if (digit(*q)) {
            for (; digit(*q); ++q) exponent += *q;
            number += exponent;
        }
    }
    return number;
}

double c_strtod(const char* text) {
    static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(text, nullptr, c_locale);
}

double expected_reading(const char* text) {
    const std::string number = leading_number(text);
    return number.empty() ? 0.0 : c_strtod(number.c_str());
}

bool same_double(double a, double b) {
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    uint64_t x, y;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}
