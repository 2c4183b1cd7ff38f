#include "astro/angles.h"

#include <cmath>

#include "astro/constants.h"

namespace astro {

double reduce360(double x) {
    return x - std::floor(x / full_turn_deg) * full_turn_deg;
}

}  // namespace astro
