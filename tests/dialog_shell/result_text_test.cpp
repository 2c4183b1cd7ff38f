// Result texts: 17 significant digits, then half away from zero.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "dialog_shell/result_text.h"

namespace {

// One call of format_result: value and decimals go in, and text is the whole string expected back,
// sign and trailing zeros included.
struct Case {
    double value;
    int decimals;
    const char* text;
};

// Zeros follow the seventeenth digit: 12345678901234567890 keeps 12345678901234567 and ends in
// 000. The half rule works on those digits, so 8.345 goes up and 2.675 goes down.
const Case cases[] = {
    {40, 0, "40"},
    {2.5, 0, "3"},
    {-2.5, 0, "-3"},
    {0.25, 1, "0.3"},
    {6.5, 0, "7"},
    {1.5, 0, "2"},
    {0.5, 0, "1"},
    {0.05, 1, "0.1"},
    // 17 digits decide, not the exact binary value
    {2.675, 2, "2.67"},          // 2.6749999999999998
    {0.285, 2, "0.28"},          // 0.28499999999999998
    {8.345, 2, "8.35"},          // 8.3450000000000006
    {1.005, 2, "1.00"},          // 1.0049999999999999
    {0.49999999999999994, 0, "0"},
    {9.9999, 2, "10.00"},
    {-0.04, 1, "-0.0"},
    {-0.0, 0, "-0"},
    {0, 3, "0.000"},
    {5e-324, 8, "0.00000000"},
    {1e20, 2, "100000000000000000000.00"},
    {12345678901234567890.0, 0, "12345678901234567000"},
    {123456789.123456789, 8, "123456789.12345679"},
    {1.0 / 3.0, 8, "0.33333333"},
    {-133.33333333333334, 4, "-133.3333"},
    // Either side of where the digits come from integer arithmetic.
    {9.9999999999999995e-7, 8, "0.00000100"},
    {4503599627370495.5, 1, "4503599627370495.5"},
    {0.30000000000000004, 17, "0.30000000000000004"},
    // longer than 99 characters: exponent form, same rounding
    {1e300, 8, "1.00000000e+300"},
    {1e100, 1, "1.0e+100"},
    {9.99999999e300, 1, "1.0e+301"},
    {-1e98, 0, "-1e+98"},
    {1e100, 0, "1e+100"},
    {std::numeric_limits<double>::infinity(), 2, "inf"},
    {-std::numeric_limits<double>::infinity(), 0, "-inf"},
    {std::nan(""), 1, "nan"},
};

TEST(ResultText, RoundsSeventeenDigitsHalfAwayFromZero) {
    for (const Case& c : cases) {
        char text[shell::result_buffer_size];
        shell::format_result(c.value, c.decimals, text);
        // EXPECT_STREQ compares characters; EXPECT_EQ on two char pointers would compare
        // addresses.
        EXPECT_STREQ(text, c.text) << "value " << c.value << " with " << c.decimals << " decimals";
    }
}

TEST(ResultText, StaysFixedUpToNinetyNineCharacters) {
    char text[shell::result_buffer_size];
    shell::format_result(1e98, 0, text);  // 99 digits: the longest fixed text
    EXPECT_EQ(std::string(text), "1" + std::string(98, '0'));
    // The double nearest to 1e99 lies just below it, so it has 99 integer digits, not 100, and
    // still fits the fixed form: 17 digits and 82 zeros.
    shell::format_result(1e99, 0, text);  // 9.9999999999999997e98: 99 digits, 17 significant
    EXPECT_EQ(std::string(text), "99999999999999997" + std::string(82, '0'));
    // The sign counts towards the 99 characters: here it is one sign and 98 digits, while -1e98 in
    // the table above would need 100 and takes the exponent form.
    shell::format_result(-1e97, 0, text);  // 1.0000000000000001e97
    EXPECT_EQ(std::string(text), "-10000000000000001" + std::string(81, '0'));
}

}  // namespace
