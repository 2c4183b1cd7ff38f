// Dialog units to pixels from a font's base units, as every backend sizes
// its windows.
#include <gtest/gtest.h>

#include "platform/core/dialog_units.h"

namespace {

using platform::BaseUnits;

TEST(DialogUnits, BaseUnitsFromTheLetterWidthAndHeight) {
    struct Case {
        int letters_width, height, x, y;
    } cases[] = {
        {312, 13, 6, 13},  // the classic 8-point dialog font
        {338, 13, 7, 13},  // 13 a letter: (13 + 1) / 2
        {337, 16, 6, 16},  // 12.96 a letter counts as 12
        {182, 11, 4, 11},
    };
    for (const Case& c : cases) {
        BaseUnits b = platform::base_units_from(c.letters_width, c.height);
        EXPECT_EQ(b.x, c.x) << c.letters_width;
        EXPECT_EQ(b.y, c.y) << c.letters_width;
    }
}

TEST(DialogUnits, PixelsRoundHalfAwayFromZero) {
    const BaseUnits classic{6, 13};
    struct Case {
        int du, px_x, px_y;
    } cases[] = {
        {0, 0, 0},     {1, 2, 2},     {2, 3, 3},       {3, 5, 5},      {4, 6, 7},
        {-1, -2, -2},  {-4, -6, -7},  {120, 180, 195}, {212, 318, 345}, {-3, -5, -5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::du_to_px_x(c.du, classic), c.px_x) << c.du;
        EXPECT_EQ(platform::du_to_px_y(c.du, classic), c.px_y) << c.du;
    }
}

}  // namespace
