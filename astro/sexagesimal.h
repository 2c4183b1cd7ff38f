// Split of an angle or a time into whole units, minutes and seconds.
#pragma once

namespace astro {

// Three whole numbers; only units carries a sign.
struct SexagesimalParts {
    double units = 0;  // hours or degrees
    double minutes = 0;
    double seconds = 0;
};

// Hours (signed = false) or degrees (signed = true) as whole units, minutes
// and seconds rounded half up, carried into minutes and units but no further
// (24 h and 90 degrees can show); a negative signed value puts its sign on
// units, so -0.5 gives -0 30 0.
SexagesimalParts split_sexagesimal(double value, bool is_signed);

}  // namespace astro
