// The reading of a numeric field worked out the plain way, for comparisons:
// the field's leading number handed to the C library's strtod in the C locale.
#pragma once

#include <string>

// The longest leading number of a field's text, in the form strtod reads
// (exponent letter 'e'), or "" when the text does not start with one.
std::string leading_number(const char* text);

// strtod of `text` in the C locale, whatever the process locale is.
double c_strtod(const char* text);

// What a field showing `text` should read as.
double expected_reading(const char* text);

// Whether two doubles are the same: equal bit patterns, or both NaN with the
// same sign.
bool same_double(double a, double b);
