#include "dialog_shell/numeric_field.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace shell {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// 767 significant digits decide the rounding of every double; past them a
// single nonzero digit stands for a nonzero rest, so it never looks like a tie.
constexpr size_t kept_digits = 800;

// An exponent saturates here: no text in memory has enough digits to bring
// a power this far out back into the double range.
constexpr long long exponent_cap = 1000000000000000;

// Powers of ten that are exact doubles.
constexpr double exact_powers_of_ten[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                          1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                          1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr long long exact_power_limit = 22;
constexpr size_t exact_digit_limit = 15;  // 10^15 < 2^53: every such integer is exact

}  // namespace

double read_number(const char* text) {
    const char* p = text;
    while (is_blank(*p)) ++p;
    const bool negative = *p == '-';
    if (*p == '+' || *p == '-') ++p;

    // The number as its significant digits times ten to `power`: leading
    // zeros are dropped and each fraction digit lowers the power by one.
    std::string digits;
    long long power = 0;
    bool any_digit = false;
    for (; is_digit(*p); ++p) {
        any_digit = true;
        if (!digits.empty() || *p != '0') digits += *p;
    }
    if (*p == '.' && (any_digit || is_digit(p[1]))) {
        for (++p; is_digit(*p); ++p) {
            any_digit = true;
            --power;
            if (!digits.empty() || *p != '0') digits += *p;
        }
    }
    if (!any_digit) return 0.0;

    if (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D') {
        const char* q = p + 1;
        const bool exponent_negative = *q == '-';
        if (*q == '+' || *q == '-') ++q;
        long long exponent = 0;
        for (; is_digit(*q); ++q) exponent = std::min(exponent * 10 + (*q - '0'), exponent_cap);
        power += exponent_negative ? -exponent : exponent;
    }

    if (digits.size() > kept_digits) {
        const bool rest_nonzero = digits.find_first_not_of('0', kept_digits) != std::string::npos;
        power += static_cast<long long>(digits.size() - kept_digits);
        digits.resize(kept_digits);
        if (rest_nonzero) {
            digits += '1';
            --power;
        }
    }

    // Up to 15 digits and a power of ten up to 22 are both exact doubles, so
    // one correctly rounded multiplication or division gives the correctly
    // rounded value, as the full conversion does (the common short texts).
    if (!digits.empty() && digits.size() <= exact_digit_limit && power >= -exact_power_limit &&
        power <= exact_power_limit) {
        double whole = 0.0;
        for (char c : digits) whole = whole * 10.0 + (c - '0');
        const double value = power < 0 ? whole / exact_powers_of_ten[-power] : whole * exact_powers_of_ten[power];
        return negative ? -value : value;
    }

    // The value lies below ten to `magnitude` and at or above a tenth of it.
    const long long magnitude = static_cast<long long>(digits.size()) + power;
    constexpr double inf = std::numeric_limits<double>::infinity();
    double value = 0.0;
    if (digits.empty() || magnitude < -330) {
        value = 0.0;
    } else if (magnitude > 310) {
        value = inf;
    } else {
        digits += 'e' + std::to_string(power);
        auto [end, err] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        (void)end;
        if (err == std::errc::result_out_of_range) value = magnitude > 0 ? inf : 0.0;
    }
    return negative ? -value : value;
}

}  // namespace shell
