#include "ephemeris/date_time.h"

#include <cmath>
#include <limits>

#include "dialog_shell/calculator.h"
#include "dialog_shell/field_buffers.h"

namespace ephemeris {

std::int32_t date_part(double value) {
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    if (std::isnan(value)) return 0;
    // Clamping first keeps the conversion defined; both ends are exact doubles.
    const double whole = std::trunc(value);
    if (whole <= lowest) return std::numeric_limits<std::int32_t>::min();
    if (whole >= highest) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(whole);
}

bool read_date_time(HWND dialog, const DateTimeFields& f, DateTimeInput& input) {
    // Read in the group's order: day, month, year, hour, minute, second.
    enum { day, month, year, hour, minute, second };
    const int ids[] = {f.day, f.month, f.year, f.hour, f.minute, f.second};
    shell::FieldBuffers fields(dialog, ids);
    if (!fields.ok()) return false;
    input.year = date_part(fields.number(year));
    input.month = date_part(fields.number(month));
    input.day = date_part(fields.number(day));
    input.hour = fields.number(hour);
    input.minute = fields.number(minute);
    input.second = fields.number(second);
    return true;
}

void set_time_to_now(HWND dialog, const DateTimeFields& f) {
    SYSTEMTIME now;
    GetSystemTime(&now);
    // Milliseconds are dropped: the seconds field shows whole seconds.
    const struct {
        int id;
        WORD value;
    } shown[] = {{f.year, now.wYear},  {f.month, now.wMonth},   {f.day, now.wDay},
                 {f.hour, now.wHour}, {f.minute, now.wMinute}, {f.second, now.wSecond}};
    for (const auto& s : shown) shell::show_result(dialog, s.id, double(s.value), 0);
}

}  // namespace ephemeris
