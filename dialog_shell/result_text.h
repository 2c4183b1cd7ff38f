// The text of a result field.
#pragma once

#include <cstddef>

namespace shell {

// Every result text is formatted into a buffer of this size.
constexpr size_t result_buffer_size = 100;

// Formats `value` with `decimals` (0 to 8) fixed decimals into `out`: the
// value as a decimal of 17 significant digits, rounded half away from zero
// at the last decimal shown; digits past the 17th print as 0. Non-finite
// values print as inf, -inf and nan; a text longer than 99 characters is
// given in exponent form with the same rounding, e.g. 1.0e+100.
void format_result(double value, int decimals, char (&out)[result_buffer_size]);

}  // namespace shell
