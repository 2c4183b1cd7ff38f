#include "astro/sexagesimal.h"

#include <cmath>

namespace astro {

SexagesimalParts split_sexagesimal(double value, bool is_signed) {
    const double A = std::fabs(value);
    SexagesimalParts s;
    s.units = std::floor(A);
    s.minutes = std::floor((A - s.units) * 60.0);
    s.seconds = (A - s.units) * 3600.0 - s.minutes * 60.0;
    s.seconds = std::floor(s.seconds + 0.5);
    if (s.seconds == 60) {
        s.seconds = 0;
        s.minutes = s.minutes + 1;
    }
    if (s.minutes == 60) {
        s.minutes = 0;
        s.units = s.units + 1;
    }
    if (is_signed && value < 0) s.units = s.units * -1.0;
    return s;
}

}  // namespace astro
