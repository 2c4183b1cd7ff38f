// Reduction of an angle in degrees to one turn.
#pragma once

namespace astro {

// x in degrees minus whole turns, x - floor(x / 360) * 360: in [0, 360) for
// finite x (exactly 360 when x is a tiny negative number); NaN stays NaN.
double reduce360(double x);

}  // namespace astro
