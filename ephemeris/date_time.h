// The date and time group of the ephemeris dialogs: six edit fields for a
// Gregorian date and a time of Universal Time, and "Set time to now".
#pragma once

#include <cstdint>

#include "platform/win32.h"

namespace ephemeris {

// The six fields' control ids in one dialog.
struct DateTimeFields {
    int day, month, year, hour, minute, second;
};

// The values read from the group: the date parts as whole numbers, the time
// of day (UT) as reals.
struct DateTimeInput {
    std::int32_t year = 0;
    std::int32_t month = 0;
    std::int32_t day = 0;
    double hour = 0;
    double minute = 0;
    double second = 0;
};

// A date part read as a real, truncated toward zero to 32 bits: 7.9 gives 7,
// -3.7 gives -3. Values beyond the 32-bit range (infinities included) give
// the nearest end of the range; NaN gives 0.
std::int32_t date_part(double value);

// Reads the six fields as numeric fields (an empty or non-numeric text is 0)
// into `input`; false, with `input` untouched, when a text buffer cannot be
// allocated.
bool read_date_time(HWND dialog, const DateTimeFields& fields, DateTimeInput& input);

// Writes the UTC clock into the six fields as whole numbers (seconds
// truncated), year, month, day, hour, minute, second in that order.
void set_time_to_now(HWND dialog, const DateTimeFields& fields);

}  // namespace ephemeris
