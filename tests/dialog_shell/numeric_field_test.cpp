// What a numeric field's text reads as.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dialog_shell/numeric_field.h"
#include "support/c_number.h"

namespace {

struct Case {
    const char* text;
    double value;
};

constexpr double inf = std::numeric_limits<double>::infinity();

// Each number stops at the first character that cannot continue it: "0x10" gives 0, "1,5" gives 1,
// and "1e+" drops its unfinished exponent. Range is judged on the whole value, so "0.000001e310"
// is a finite 1e304 although 310 alone is too large.
const Case cases[] = {
    {"", 0},
    {"12abc", 12},
    {"  5", 5},
    {"\t\r\n7", 7},
    {"+2", 2},
    {"1e3", 1000},
    {"1d3", 1000},
    {"1D-2", 0.01},
    {"1E+2", 100},
    {"1,5", 1},
    {"abc", 0},
    {".5", 0.5},
    {"5.", 5},
    {".", 0},
    {"-.5d-1", -0.05},
    {"1e", 1},
    {"1e+", 1},
    {"2e-x", 2},
    {"1.2.3", 1.2},
    {"0x10", 0},
    {"inf", 0},
    {"nan", 0},
    {"- 5", 0},
    {"\v5", 0},
    {"1e400", inf},
    {"-1e400", -inf},
    {"1e-400", 0},
    {"1e99999999999", inf},
    {"0.000001e310", 1e304},
    {"123456789012345678901234567890", 1.2345678901234568e29},
    {"6.67e-11", 6.67e-11},
    // Leading zeros of an exponent do not count, however many there are.
    {"2.5e0000003", 2500},
    {"25e-0000001", 2.5},
    {"1e000000000000000000000000308", 1e308},
    {"5d-00000000000000000000324", 5e-324},
    {"0.0000000000000000000000000000000000000000001e000000000000000000000000343", 1e300},
};

TEST(NumericField, ReadsTheLongestLeadingNumber) {
    for (const Case& c : cases) {
        double got = shell::read_number(c.text);
        // The comparison is exact, so a result off by one bit fails. It takes -0 and 0 as equal,
        // which is why the sign has its own test.
        EXPECT_EQ(got, c.value) << "text \"" << c.text << "\"";
    }
}

TEST(NumericField, KeepsTheSignOfZero) {
    EXPECT_TRUE(std::signbit(shell::read_number("-0")));
    // Too small for a double, this underflows to zero and still has to keep its minus.
    EXPECT_TRUE(std::signbit(shell::read_number("-1e-400")));
    EXPECT_FALSE(std::signbit(shell::read_number("0")));
}

// Texts of every shape a field can hold, from a fixed seed: signs, leading
// zeros, long mantissas, exponents near and far beyond the double range, the
// spellings of infinity and NaN, hexadecimal forms and trailing garbage.
class TextMaker {
  public:
    // Builds blanks, a sign, a number and a tail. One text in eight takes a special spelling, a
    // quarter of the others a printed double, and the rest a mantissa, mostly with an exponent.
    // The tail can also lengthen the number: "1e3" followed by "5" reads as 1e35.
    std::string make() {
        std::string text = pick({"", "", " ", "  ", "\t", "\r\n", "\v", "\f"});
        text += pick({"", "", "+", "-", "--", "+-", " "});
        if (chance(8)) {
            text += pick({"inf", "INF", "-inf", "infinity", "Infinity", "nan", "NaN", "nan(7)",
                          "0x1p3", "0X1.8P-2", "0x10", "0x", ".", "", "e5", "d-3", ",5"});
        } else if (chance(4)) {
            text += printed_double();
        } else {
            text += mantissa();
            if (!chance(4)) text += exponent();
        }
        text += pick({"", "", "", "abc", ",5", ".5", "e", "e+", "d-", "x", "5", " 7", "\n", "0x1",
                      "e-", "E9", "..1"});
        return text;
    }

  private:
    // Every choice draws from this one generator, so an added or removed draw changes all the
    // texts after it.
    std::mt19937_64 rng{20240514};
    unsigned below(unsigned n) { return static_cast<unsigned>(rng() % n); }
    // True once in n on average; n must not be zero, as below() divides by it.
    bool chance(unsigned n) { return below(n) == 0; }
    // An entry listed more than once is picked more often, as the empty strings in make() are.
    std::string pick(std::initializer_list<const char*> choices) {
        return *(choices.begin() + below(static_cast<unsigned>(choices.size())));
    }
    std::string digits(size_t count) {
        std::string s;
        for (size_t i = 0; i < count; ++i) s += char('0' + below(10));
        return s;
    }
    // May return 0, so a mantissa can lack digits before the point, after it or altogether.
    size_t length() {
        switch (below(6)) {
            case 0: return 0;
            case 1: return 1 + below(3);
            case 2: return 1 + below(20);
            case 3: return 15 + below(10);  // around the 17 digits of a double
            case 4: return 100 + below(200);
            default: return 700 + below(400);  // around the digits that decide rounding
        }
    }
    std::string mantissa() {
        std::string s(below(4) == 0 ? below(30) : 0, '0');
        s += digits(length());
        // Up to 399 zeros after the point make the mantissa tiny, so that only a large exponent
        // brings the value back into range.
        if (chance(2)) s += "." + std::string(chance(3) ? below(400) : 0, '0') + digits(length());
        return s;
    }
    std::string exponent() {
        std::string s = pick({"e", "E", "d", "D"});
        s += pick({"", "+", "-"});
        s += std::string(chance(2) ? below(12) : 0, '0');
        switch (below(4)) {
            case 0: return s + std::to_string(below(30));
            // 280 to 339 spans both ends of the double range, near 1e308 and 5e-324.
            case 1: return s + std::to_string(280 + below(60));
            case 2: return s + std::to_string(below(1500));
            // Up to 25 digits, more than a 64-bit integer holds, so the exponent itself can
            // overflow a careless reader.
            default: return s + digits(1 + below(25));
        }
    }
    // A double of random bits printed with some precision, the exponent
    // letter sometimes a d: texts at every scale, many at a rounding edge.
    std::string printed_double() {
        uint64_t bits = rng();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        // Random bits can also form an infinity or a NaN, which would print without the 'e' looked
        // for below.
        if (!std::isfinite(v)) v = 1.0;
        char buffer[64];
        // The sign is dropped because make() has already chosen one. With at most 24 decimals the
        // text takes about 31 characters, well within the buffer.
        std::snprintf(buffer, sizeof buffer, "%.*e", int(below(25)), std::fabs(v));
        std::string s = buffer;
        if (chance(2)) s[s.find('e')] = 'd';
        return s;
    }
};

TEST(NumericField, ReadsWhatStrtodReadsInTheCLocale) {
    TextMaker maker;
    int mismatches = 0;
    // Stops after ten mismatches, so a broad failure does not flood the log. ADD_FAILURE lets the
    // loop go on until then, and hexfloat shows differences in the last bit.
    for (int i = 0; i < 50000 && mismatches < 10; ++i) {
        const std::string text = maker.make();
        const double got = shell::read_number(text.c_str());
        const double want = expected_reading(text.c_str());
        if (!same_double(got, want)) {
            ++mismatches;
            ADD_FAILURE() << "text " << testing::PrintToString(text) << " reads " << std::hexfloat
                          << got << ", strtod gives " << want;
        }
    }
}

}  // namespace
