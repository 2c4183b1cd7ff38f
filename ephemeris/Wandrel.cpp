// Wandrel: the planetary ephemeris. A planet button picks the planet; Calculate
// reads the date and time, follows the planet from its orbital elements to the
// Earth and shows where it stands, how large and bright it looks.
#include "astro/astro.h"
#include "ephemeris/date_time.h"
#include "ephemeris/sexagesimal_display.h"
#include "platform/win32.h"
#include "shell/calculator.h"

namespace {

constexpr int main_template = 100;
constexpr int exit_id = 104;
constexpr int calculate_id = 105;
constexpr int set_time_id = 127;
constexpr int selected_field = 126;
// The planet buttons, Mercury (1) to Neptune (7): planet number = id - 108.
constexpr int first_planet_id = 109;
constexpr int last_planet_id = 115;
constexpr int planet_id_offset = 108;

constexpr ephemeris::DateTimeFields date_time_fields = {101, 102, 103, 106, 107, 108};
constexpr ephemeris::SexagesimalFields right_ascension_fields = {116, 117, 118};
constexpr ephemeris::SexagesimalFields declination_fields = {119, 120, 121};

// Output fields of the appearance and their decimals, in the order written.
struct AppearanceOutput {
    int id;
    int decimals;
    double astro::PlanetAppearance::*value;
};
constexpr AppearanceOutput appearance_outputs[] = {
    {124, 1, &astro::PlanetAppearance::elongation},
    {122, 1, &astro::PlanetAppearance::diameter},
    {123, 0, &astro::PlanetAppearance::illuminated},
    {125, 1, &astro::PlanetAppearance::magnitude},
};

// The selected planet, kept for the life of the process: Mercury until a
// planet button is pressed. Its size at 1 AU comes with it from the
// appearance table.
double selected_planet = 1;

void select_planet(HWND dialog, int id) {
    selected_planet = id - planet_id_offset;
    shell::show_result(dialog, selected_field, selected_planet, 0);
}

void calculate(HWND dialog) {
    ephemeris::DateTimeInput t;
    if (!ephemeris::read_date_time(dialog, date_time_fields, t)) return;
    const double d = astro::day_number(t.year, t.month, t.day, t.hour, t.minute, t.second);
    const astro::SunPosition sun = astro::sun_position(d);
    const auto planet = static_cast<astro::PlanetId>(static_cast<int>(selected_planet));
    const astro::HeliocentricPosition orbit =
        astro::heliocentric_position(astro::planet_elements(planet, d));
    const astro::HeliocentricPosition position = astro::perturb(planet, d, orbit);
    const astro::GeocentricPosition geo = astro::geocentric_position(position, sun);
    const astro::PlanetAppearance looks =
        astro::planet_appearance(planet, d, sun.r, position.r, geo.R, geo.los, geo.las);

    ephemeris::show_sexagesimal(dialog, right_ascension_fields, geo.ra, false);
    ephemeris::show_sexagesimal(dialog, declination_fields, geo.dec, true);
    for (const AppearanceOutput& out : appearance_outputs)
        shell::show_result(dialog, out.id, looks.*out.value, out.decimals);
}

INT_PTR CALLBACK wandrel_dialog(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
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
    else if (id >= first_planet_id && id <= last_planet_id)
        select_planet(dialog, id);
    return TRUE;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return int(DialogBoxParamA(instance, MAKEINTRESOURCEA(main_template), NULL, wandrel_dialog, 0));
}
