// The classic context menu of edit fields.
#pragma once

#include <FL/Fl_Input.H>

namespace platform {
namespace desktop {

// Opens the menu at the pointer over `field` and does what the user picks:
// Undo, Cut, Copy, Paste, Delete, Select All, each enabled as it applies
// (Undo when `can_undo`, Paste when the clipboard has an owner).
void run_edit_menu(Fl_Input* field, bool can_undo);

}  // namespace desktop
}  // namespace platform
