// Dialog units, the measure of templates: a horizontal unit is a quarter of
// the dialog font's average character width, a vertical unit an eighth of
// its height. A backend measures its font; the arithmetic is the same for all.
#pragma once

namespace platform {

struct BaseUnits {
    int x = 0;  // average width of A-Z a-z, pixels
    int y = 0;  // font height, pixels
};

// Base units from a font's measure, as the classic dialog manager takes them:
// x = (width of the 52 letters A-Z a-z / 26 + 1) / 2, y = the font height.
BaseUnits base_units_from(int letters_width, int font_height);

// Dialog units to pixels: du * base.x / 4 and du * base.y / 8, rounded half
// away from zero.
int du_to_px_x(int du, BaseUnits base);
int du_to_px_y(int du, BaseUnits base);

}  // namespace platform
