// Wandrel: the planetary ephemeris. A planet button picks the planet; Calculate
// reads the date and time, follows the planet from its orbital elements to the
// Earth and shows where it stands, how large and bright it looks.
#include <iterator>

#include "astro/astro.h"
#include "ephemeris/ephemeris_dialog.h"
#include "ephemeris/sexagesimal_display.h"
#include "platform/win32.h"
#include "dialog_shell/calculator.h"

namespace {

constexpr int selected_field = 126;
// The planet buttons, Mercury (1) to Neptune (7): planet number = id - 108.
constexpr int first_planet_id = 109;
constexpr int last_planet_id = 115;
constexpr int planet_id_offset = 108;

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
    if (id < first_planet_id || id > last_planet_id) return;
    selected_planet = id - planet_id_offset;
    shell::show_result(dialog, selected_field, selected_planet, 0);
}

void calculate(HWND dialog, const ephemeris::DateTimeInput& t) {
    const double d = astro::day_number(t.year, t.month, t.day, t.hour, t.minute, t.second);
    // The Sun's own right ascension and declination are not shown.
    const astro::SunPosition sun = astro::sun_in_ecliptic(d);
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

constexpr int result_ids[] = {
    selected_field,
    right_ascension_fields.units, right_ascension_fields.minutes, right_ascension_fields.seconds,
    declination_fields.units, declination_fields.minutes, declination_fields.seconds,
    appearance_outputs[0].id, appearance_outputs[1].id, appearance_outputs[2].id, appearance_outputs[3].id,
};

constexpr ephemeris::EphemerisTool wandrel = {
    100,                             // main template
    104, 105, 127,                   // Exit, Calculate, Set time to now
    {101, 102, 103, 106, 107, 108},  // day, month, year, hour, minute, second
    calculate,
    select_planet,                   // the planet buttons
    result_ids, int(std::size(result_ids)),
};

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    return ephemeris::run_ephemeris_tool<wandrel>(instance);
}
