#include "dialog_shell/result_text.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdint>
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

// The value's 17 significant digits, correctly rounded, in exponent form.
// On Windows mingw-w64's own printf (gdtoa, as exact) writes them: the C++
// library's to_chars would add 170 KB of tables to each tool.
char* exponent_digits(double value, char (&text)[64]) {
#ifdef _WIN32
    int n = __mingw_snprintf(text, sizeof text, "%.*e", significant_digits - 1, value);
    return text + (n > 0 && n < int(sizeof text) ? n : 0);
#else
    return std::to_chars(text, text + sizeof text, value, std::chars_format::scientific, significant_digits - 1).ptr;
#endif
}

// The 17 significant digits by exact integer arithmetic (exact_digits below),
// rounded half to even as to_chars and printf round: the value's 53-bit
// mantissa times a power of ten up to 10^22 fits 128 bits. Values from
// about 10^-6 to 2^53 take this way, a fifth of the cost of the general
// conversion; false for the others.
using u128 = unsigned __int128;
struct PowersOfTen {
    u128 p[23];
    constexpr PowersOfTen() : p{} {
        p[0] = 1;
        for (int k = 1; k < 23; ++k) p[k] = p[k - 1] * 10;
    }
};
constexpr PowersOfTen powers_of_ten;

// The 17 significant digits of `value` (positive) as one integer, 10^16 to
// below 10^17, and the power of ten of the first digit.
bool exact_digits(double value, std::uint64_t& digits, int& exponent) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int biased = int(bits >> 52);
    if (biased == 0) return false;  // zero or subnormal
    const std::uint64_t mantissa = (bits & ((std::uint64_t(1) << 52) - 1)) | (std::uint64_t(1) << 52);
    const int shift = 1075 - biased;  // value = mantissa / 2^shift
    if (shift <= 0 || shift > 100) return false;
    constexpr u128 low = u128(10000000000000000ULL), high = low * 10;  // 10^16, 10^17
    // The power of ten of the first digit, from the binary exponent; off by
    // at most one, which the range check of the digits corrects.
    int e = int(std::floor((52 - shift) * 0.30102999566398120));
    for (int tries = 0; tries < 3; ++tries) {
        const int scale = significant_digits - 1 - e;
        if (scale < 0 || scale > 22) return false;
        const u128 product = u128(mantissa) * powers_of_ten.p[scale];
        u128 d = product >> shift;
        const u128 rest = product & ((u128(1) << shift) - 1), half = u128(1) << (shift - 1);
        if (rest > half || (rest == half && (d & 1))) ++d;
        if (d >= high) {
            ++e;
        } else if (d < low) {
            --e;
        } else {
            digits = std::uint64_t(d);
            exponent = e;
            return true;
        }
    }
    return false;
}

bool exact_digits(double value, Decimal& d) {
    std::uint64_t n;
    if (!exact_digits(value, n, d.exponent)) return false;
    // Written two digits at a time from the right.
    static const char pairs[] =
        "0001020304050607080910111213141516171819202122232425262728293031323334353637383940414243444546474849"
        "5051525354555657585960616263646566676869707172737475767778798081828384858687888990919293949596979899";
    for (int k = significant_digits - 2; k >= 1; k -= 2) {
        std::memcpy(d.digits + k, pairs + 2 * (n % 100), 2);
        n /= 100;
    }
    d.digits[0] = char('0' + int(n));
    return true;
}

Decimal to_decimal(double value) {
    Decimal d;
    d.negative = std::signbit(value);
    if (exact_digits(std::fabs(value), d)) return d;
    char text[64];
    char* end = exponent_digits(std::fabs(value), text);
    *end = '\0';
    // text is "d.dddddddddddddddde±xx" (two or three exponent digits)
    d.digits[0] = text[0];
    std::memcpy(d.digits + 1, text + 2, significant_digits - 1);
    const char* e = text + significant_digits + 1;
    int exponent = 0;
    for (const char* c = e + 2; c < end; ++c) exponent = exponent * 10 + (*c - '0');
    d.exponent = e[1] == '-' ? -exponent : exponent;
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

// Characters written into a fixed-size buffer; what does not fit is
// counted but dropped, so a caller can tell that the text was too long.
struct Text {
    char* out;
    size_t capacity;  // including the terminating NUL
    size_t size = 0;
    void add(char c) {
        if (size + 1 < capacity) out[size] = c;
        ++size;
    }
    bool fits() const { return size < capacity; }
    void end() { out[size < capacity ? size : capacity - 1] = '\0'; }
};

void fixed_text(Decimal d, int decimals, Text& s) {
    round_at(d, -decimals);
    if (d.negative) s.add('-');
    for (int p = d.exponent > 0 ? d.exponent : 0; p >= 0; --p) s.add(digit_at(d, p));
    if (decimals > 0) {
        s.add('.');
        for (int p = -1; p >= -decimals; --p) s.add(digit_at(d, p));
    }
}

void exponent_text(Decimal d, int decimals, Text& s) {
    round_at(d, d.exponent - decimals);
    if (d.negative) s.add('-');
    s.add(d.digits[0]);
    if (decimals > 0) {
        s.add('.');
        for (int k = 1; k <= decimals; ++k) s.add(k < significant_digits ? d.digits[k] : '0');
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    for (const char* c = exp; *c; ++c) s.add(*c);
}

// A whole number below 10^15 is exact among its 17 significant digits, so
// rounding leaves it as it is: its own digits, then zero decimals. Written
// into `out`, its end; null for any other value.
char* short_whole_text(double value, int decimals, char* out) {
    // Below 10^15 the cast to a whole number is exact, and cheaper than trunc.
    if (!(std::fabs(value) < 1e15) || value != double(static_cast<long long>(value))) return nullptr;
    if (std::signbit(value)) *out++ = '-';
    out = std::to_chars(out, out + 16, static_cast<unsigned long long>(std::fabs(value))).ptr;
    if (decimals > 0) *out++ = '.';
    for (int k = 0; k < decimals; ++k) *out++ = '0';
    return out;
}

// The same for any count of decimals, into `s`; false for other values.
bool whole_text(double value, int decimals, Text& s) {
    char digits[24];
    const char* end = short_whole_text(value, 0, digits);
    if (!end) return false;
    for (const char* c = digits; c < end; ++c) s.add(*c);
    if (decimals > 0) s.add('.');
    for (int k = 0; k < decimals; ++k) s.add('0');
    return true;
}

// The common results need at most 27 characters, written straight into the
// result's buffer: up to 8 decimals, and either a whole number below 10^15
// or a value of exact_digits' range where fewer than 17 digits are kept.
constexpr int short_decimals = 8;

// The 17 digits as one integer, cut by one division at the last decimal
// shown, half away from zero on the first digit dropped: the digits of
// fixed_text. Its end; null for the other values.
char* short_fixed_text(double value, int decimals, char* out) {
    std::uint64_t digits;
    int exponent;
    if (!exact_digits(std::fabs(value), digits, exponent)) return nullptr;
    const int kept_digits = exponent + decimals + 1;
    if (kept_digits >= significant_digits) return nullptr;
    std::uint64_t kept = 0;  // the value rounded, in units of its last decimal
    if (kept_digits >= 0) {
        const std::uint64_t unit = std::uint64_t(powers_of_ten.p[significant_digits - kept_digits]);
        kept = digits / unit;
        if (digits % unit >= unit / 2) ++kept;
    }
    if (std::signbit(value)) *out++ = '-';
    const std::uint64_t scale = std::uint64_t(powers_of_ten.p[decimals]);
    out = std::to_chars(out, out + 18, kept / scale).ptr;
    if (decimals > 0) {
        *out++ = '.';
        std::uint64_t f = kept % scale;
        for (int k = decimals - 1; k >= 0; --k) {
            out[k] = char('0' + int(f % 10));
            f /= 10;
        }
        out += decimals;
    }
    return out;
}

// Every other finite value, and any count of decimals.
void general_text(double value, int decimals, char (&out)[result_buffer_size]) {
    Text text{out, result_buffer_size};
    if (!whole_text(value, decimals, text)) {
        Decimal d = to_decimal(value);
        fixed_text(d, decimals, text);
        if (!text.fits()) {
            // Too long for the field's buffer: the same digits in exponent form.
            text = Text{out, result_buffer_size};
            exponent_text(d, decimals, text);
        }
    }
    text.end();
}

}  // namespace

void format_result(double value, int decimals, char (&out)[result_buffer_size]) {
    if (std::isnan(value)) {
        std::memcpy(out, "nan", 4);
    } else if (std::isinf(value)) {
        std::memcpy(out, value < 0 ? "-inf" : "inf", value < 0 ? 5 : 4);
    } else if (decimals < 0 || decimals > short_decimals) {
        general_text(value, decimals, out);
    } else if (char* end = short_whole_text(value, decimals, out)) {
        *end = '\0';
    } else if (char* end = short_fixed_text(value, decimals, out)) {
        *end = '\0';
    } else {
        general_text(value, decimals, out);
    }
}

}  // namespace shell
