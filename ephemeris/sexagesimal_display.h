// Right ascension and declination shown as three whole numbers in three
// output fields.
#pragma once

#include "platform/win32.h"

namespace ephemeris {

// The three output fields of one coordinate: hours or degrees, minutes,
// seconds.
struct SexagesimalFields {
    int units, minutes, seconds;
};

// Splits `value` (right ascension in hours, is_signed false; declination in
// degrees, is_signed true) into whole units, minutes and seconds and writes
// them with no decimals into `fields`, in that order. A declination between
// -1 and 0 degrees shows its units as -0.
void show_sexagesimal(HWND dialog, const SexagesimalFields& fields, double value, bool is_signed);

}  // namespace ephemeris
