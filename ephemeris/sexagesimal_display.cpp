#include "ephemeris/sexagesimal_display.h"

#include "astro/sexagesimal.h"
#include "dialog_shell/calculator.h"

namespace ephemeris {

void show_sexagesimal(HWND dialog, const SexagesimalFields& fields, double value, bool is_signed) {
    const astro::SexagesimalParts parts = astro::split_sexagesimal(value, is_signed);
    shell::show_result(dialog, fields.units, parts.units, 0);
    shell::show_result(dialog, fields.minutes, parts.minutes, 0);
    shell::show_result(dialog, fields.seconds, parts.seconds, 0);
}

}  // namespace ephemeris
