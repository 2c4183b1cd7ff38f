#include "ephemeris/ephemeris_dialog.h"

#include "dialog_shell/dialog_procedure.h"
#include "platform/result_fields.h"

namespace ephemeris {

INT_PTR ephemeris_procedure(const EphemerisTool& tool, HWND dialog, UINT message, WPARAM wparam) {
    if (message == WM_INITDIALOG)
        for (int k = 0; k < tool.result_count; ++k) platform::mark_result_field(dialog, tool.result_ids[k]);
    return shell::dialog_procedure(dialog, message, wparam, [&](int id) {
        if (id == tool.exit_id) {
            EndDialog(dialog, 0);
        } else if (id == tool.calculate_id) {
            DateTimeInput moment;
            if (read_date_time(dialog, tool.date_time, moment)) tool.calculate(dialog, moment);
        } else if (id == tool.set_time_id) {
            set_time_to_now(dialog, tool.date_time);
        } else if (tool.other_command) {
            tool.other_command(dialog, id);
        }
    });
}

}  // namespace ephemeris
