// Moon: the Moon's illuminated part, distance, right ascension and
// declination for the date and time of the input group.
#include "astro/astro.h"
#include "ephemeris/date_time.h"
#include "ephemeris/sexagesimal_display.h"
#include "moon/moon_illumination.h"
#include "platform/win32.h"
#include "shell/calculator.h"

namespace {

constexpr int main_template = 101;
constexpr int calculate_id = 1016;
constexpr int set_time_id = 1034;
constexpr int exit_id = 1035;
constexpr int illumination_field = 1018;  // percent
constexpr int distance_field = 1020;      // kilometres

constexpr ephemeris::DateTimeFields date_time_fields = {1012, 1011, 1010, 1013, 1021, 1015};
constexpr ephemeris::SexagesimalFields right_ascension_fields = {1023, 1025, 1032};
constexpr ephemeris::SexagesimalFields declination_fields = {1030, 1031, 1033};

void calculate(HWND dialog) {
    ephemeris::DateTimeInput t;
    if (!ephemeris::read_date_time(dialog, date_time_fields, t)) return;
    const double d = astro::day_number(t.year, t.month, t.day, t.hour, t.minute, t.second);
    const astro::SunPosition sun = astro::sun_position(d);
    const astro::MoonPosition moon = astro::moon_position(d, sun);
    const double illumination = moon::moon_illumination(sun, moon);

    ephemeris::show_sexagesimal(dialog, right_ascension_fields, moon.ra_hours, false);
    ephemeris::show_sexagesimal(dialog, declination_fields, moon.dec, true);
    shell::show_result(dialog, illumination_field, illumination, 0);
    shell::show_result(dialog, distance_field, moon.km, 0);
}

INT_PTR CALLBACK moon_dialog(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_CLOSE) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    const int id = LOWORD(wparam);
    if (id == exit_id)
        EndDialog(dialog, 0);
    else if (id == calculate_id)
        calculate(dialog);
    else if (id == set_time_id)
        ephemeris::set_time_to_now(dialog, date_time_fields);
    return TRUE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return int(DialogBoxParamA(instance, MAKEINTRESOURCEA(main_template), NULL, moon_dialog, 0));
}
