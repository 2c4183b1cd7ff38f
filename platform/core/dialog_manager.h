// The dialog manager core: dialogs from templates, their controls, their
// lifetime, modal loops and the owner chain. Key and focus navigation are
// in navigation.h. It draws nothing; backends present it.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/navigation.h"
#include "platform/core/window.h"

namespace platform {

// Creates a dialog from template `id` with its controls; nullptr when the
// template cannot be found or parsed, which is reported to the backend with
// the reason. Sends WM_INITDIALOG.
HWND create_dialog(int id, HWND owner, DLGPROC procedure, LPARAM init_param);
// DialogBoxParamA: creates template `id` and runs it modally; -1 when it
// cannot be created or when 64 modal dialogs already run inside one another
// (reported to the backend).
INT_PTR dialog_box(int id, HWND owner, DLGPROC procedure, LPARAM init_param);
// Runs a dialog modally: shows it, disables its owner, loops until it ends,
// destroys it and returns its result.
INT_PTR run_dialog_modal(HWND dialog);
void end_dialog(HWND dialog, INT_PTR result);
void show_dialog(HWND dialog, bool show);
void destroy_dialog(HWND dialog);

// Whether `w` is a live window of this process (or a found foreign window).
bool is_window(HWND w);
// The dialog that takes input: the last shown dialog that is visible,
// enabled and not ended; nullptr when there is none.
HWND active_dialog();
// The top-level dialog of a window (itself for a dialog).
HWND dialog_of(HWND w);
HWND find_control(HWND dialog, int id);
// A visible dialog of this program with that title, ignoring case.
HWND find_dialog_by_title(const std::string& title);

void set_text(HWND control, std::string_view text);  // as SetDlgItemTextA
void set_enabled(HWND w, bool enabled);

// User input, from a backend.
void type_text(HWND edit, const std::string& text);  // user replaced the text
void close_request(HWND dialog);               // close box, Alt+F4
void send_command(HWND dialog, int id, int code = BN_CLICKED, HWND from = nullptr);

// Messages posted to this program's own windows, delivered by the loops.
void post_message(HWND w, UINT message, WPARAM wparam, LPARAM lparam);
void dispatch_posted();

// The mnemonic letter of a caption ('&x'), lower case, 0 when none.
char mnemonic_of(const std::string& caption);

// Test hook: the next `count` buffer allocations fail.
void fail_next_allocations(int count);
bool allocation_should_fail();

}  // namespace platform
