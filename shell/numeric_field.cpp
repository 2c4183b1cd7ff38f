#include "shell/numeric_field.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace shell {
namespace {
bool is_digit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }
}  // namespace

double read_number(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n') ++p;

    // Gather the longest prefix of the accepted form, in the form that
    // std::from_chars reads (exponent letter 'e', no plus sign).
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    std::string number;
    int int_digits = 0, frac_digits = 0;
    while (is_digit(*p)) { number += *p++; ++int_digits; }
    if (*p == '.') {
        const char* q = p + 1;
        std::string frac;
        while (is_digit(*q)) { frac += *q++; ++frac_digits; }
        if (int_digits + frac_digits > 0) {
            number += '.';
            number += frac;
            p = q;
        }
    }
    if (int_digits + frac_digits == 0) return 0.0;

    long exponent = 0;
    if (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D') {
        const char* q = p + 1;
        bool exp_negative = false;
        if (*q == '+' || *q == '-') exp_negative = *q++ == '-';
        if (is_digit(*q)) {
            std::string digits;
            while (is_digit(*q)) digits += *q++;
            // Exponents this large give infinity or zero whatever the digits.
            exponent = digits.size() > 6 ? 1000000 : std::stol(digits);
            if (exp_negative) exponent = -exponent;
            number += 'e' + std::to_string(exponent);
        }
    }

    double value = 0.0;
    auto [end, err] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)end;
    if (err == std::errc::result_out_of_range) {
        // Overflow or underflow: the decimal magnitude tells which.
        size_t first = number.find_first_not_of("0.");
        long magnitude = exponent;
        if (first != std::string::npos && first < size_t(int_digits))
            magnitude += int_digits - long(first);
        else
            magnitude -= long(first == std::string::npos ? 0 : first - size_t(int_digits) - 1);
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    return negative ? -value : value;
}

}  // namespace shell
