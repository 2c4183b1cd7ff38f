#include "platform/core/dialog_units.h"

namespace platform {
namespace {

// a * b / c rounded half away from zero, without overflow for template sizes.
int mul_div(int a, int b, int c) {
    long p = long(a) * b;
    long q = (p >= 0 ? p + c / 2 : p - c / 2) / c;
    return int(q);
}

}  // namespace

BaseUnits base_units_from(int letters_width, int font_height) {
    return BaseUnits{(letters_width / 26 + 1) / 2, font_height};
}

int du_to_px_x(int du, BaseUnits base) { return mul_div(du, base.x, 4); }
int du_to_px_y(int du, BaseUnits base) { return mul_div(du, base.y, 8); }

}  // namespace platform
