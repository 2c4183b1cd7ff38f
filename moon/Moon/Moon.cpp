// Moon: the Moon's illuminated part, distance, right ascension and
// declination for the date and time of the input group.
#include <iterator>

#include "astro/astro.h"
#include "ephemeris/ephemeris_dialog.h"
#include "ephemeris/sexagesimal_display.h"
#include "moon/moon_illumination.h"
#include "platform/win32.h"
#include "dialog_shell/calculator.h"

namespace {

constexpr int illumination_field = 1018;  // percent
constexpr int distance_field = 1020;      // kilometres

constexpr ephemeris::SexagesimalFields right_ascension_fields = {1023, 1025, 1032};
constexpr ephemeris::SexagesimalFields declination_fields = {1030, 1031, 1033};

void calculate(HWND dialog, const ephemeris::DateTimeInput& t) {
    const double d = astro::day_number(t.year, t.month, t.day, t.hour, t.minute, t.second);
    const astro::SunPosition sun = astro::sun_position(d);
    const astro::MoonPosition moon = astro::moon_position(d, sun);
    const double illumination = moon::moon_illumination(sun, moon);

    ephemeris::show_sexagesimal(dialog, right_ascension_fields, moon.ra_hours, false);
    ephemeris::show_sexagesimal(dialog, declination_fields, moon.dec, true);
    shell::show_result(dialog, illumination_field, illumination, 0);
    shell::show_result(dialog, distance_field, moon.km, 0);
}

constexpr int result_ids[] = {
    illumination_field, distance_field,
    right_ascension_fields.units, right_ascension_fields.minutes, right_ascension_fields.seconds,
    declination_fields.units, declination_fields.minutes, declination_fields.seconds,
};

constexpr ephemeris::EphemerisTool moon_tool = {
    101,                                   // main template
    1035, 1016, 1034,                      // Exit, Calculate, Set time to now
    {1012, 1011, 1010, 1013, 1021, 1015},  // day, month, year, hour, minute, second
    calculate,
    nullptr,
    result_ids, int(std::size(result_ids)),
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return ephemeris::run_ephemeris_tool<moon_tool>(instance);
}
