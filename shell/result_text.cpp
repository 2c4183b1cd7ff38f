#include "shell/result_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

namespace shell {
namespace {

constexpr int significant_digits = 17;

// The value's 17 significant digits and the power of ten of the first one.
struct Decimal {
    bool negative = false;
    char digits[significant_digits];  // '0'..'9'
    int exponent = 0;
};

Decimal to_decimal(double value) {
    Decimal d;
    d.negative = std::signbit(value);
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, std::fabs(value), std::chars_format::scientific,
                                significant_digits - 1);
    *result.ptr = '\0';
    // text is "d.dddddddddddddddde±xx"
    d.digits[0] = text[0];
    std::memcpy(d.digits + 1, text + 2, significant_digits - 1);
    d.exponent = std::atoi(std::strchr(text, 'e') + 1);
    return d;
}

// Rounds half away from zero so that the digit of power `last` is the last
// one kept; digits past it become 0. May carry into a new leading digit.
void round_at(Decimal& d, int last) {
    int cut = d.exponent - last + 1;  // digits kept
    if (cut >= significant_digits) return;
    if (cut < 0) {
        std::memset(d.digits, '0', significant_digits);
        return;
    }
    bool up = d.digits[cut] >= '5';
    for (int k = cut; k < significant_digits; ++k) d.digits[k] = '0';
    if (!up) return;
    int k = cut - 1;
    while (k >= 0 && d.digits[k] == '9') d.digits[k--] = '0';
    if (k >= 0) {
        ++d.digits[k];
    } else {
        // 9.99… rounded up to 10.0…: one more leading digit.
        std::memmove(d.digits + 1, d.digits, significant_digits - 1);
        d.digits[0] = '1';
        ++d.exponent;
    }
}

char digit_at(const Decimal& d, int power) {
    int k = d.exponent - power;
    return k >= 0 && k < significant_digits ? d.digits[k] : '0';
}

std::string fixed_text(Decimal d, int decimals) {
    round_at(d, -decimals);
    std::string s = d.negative ? "-" : "";
    for (int p = d.exponent > 0 ? d.exponent : 0; p >= 0; --p) s += digit_at(d, p);
    if (decimals > 0) {
        s += '.';
        for (int p = -1; p >= -decimals; --p) s += digit_at(d, p);
    }
    return s;
}

std::string exponent_text(Decimal d, int decimals) {
    round_at(d, d.exponent - decimals);
    std::string s = d.negative ? "-" : "";
    s += d.digits[0];
    if (decimals > 0) {
        s += '.';
        s.append(d.digits + 1, size_t(decimals));
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return s + exp;
}

}  // namespace

void format_result(double value, int decimals, char (&out)[result_buffer_size]) {
    std::string text;
    if (std::isnan(value)) {
        text = "nan";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
    } else {
        Decimal d = to_decimal(value);
        text = fixed_text(d, decimals);
        if (text.size() >= result_buffer_size) text = exponent_text(d, decimals);
    }
    std::snprintf(out, result_buffer_size, "%s", text.c_str());
}

}  // namespace shell
