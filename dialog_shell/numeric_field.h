// The text of a numeric field as a number.
#pragma once

namespace shell {

// Converts a field's text as the classic decimal conversion does, in every
// locale: leading blanks, tabs, carriage returns and line feeds skipped, an
// optional sign, digits with at most one '.', an optional exponent after
// e, E, d or D. The longest such prefix counts; no prefix gives 0. The value
// is the correctly rounded double, as strtod gives it in the C locale:
// beyond the double range ±infinity, below it ±0.
double read_number(const char* text);

}  // namespace shell
