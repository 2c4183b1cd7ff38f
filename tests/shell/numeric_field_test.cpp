// What a numeric field's text reads as.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "shell/numeric_field.h"

namespace {

struct Case {
    const char* text;
    double value;
};

constexpr double inf = std::numeric_limits<double>::infinity();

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
};

TEST(NumericField, ReadsTheLongestLeadingNumber) {
    for (const Case& c : cases) {
        double got = shell::read_number(c.text);
        EXPECT_EQ(got, c.value) << "text \"" << c.text << "\"";
    }
}

TEST(NumericField, KeepsTheSignOfZero) {
    EXPECT_TRUE(std::signbit(shell::read_number("-0")));
    EXPECT_TRUE(std::signbit(shell::read_number("-1e-400")));
    EXPECT_FALSE(std::signbit(shell::read_number("0")));
}

}  // namespace
