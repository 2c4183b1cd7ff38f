/*
 * Builds an edit field's context menu afresh at each opening from a constant table, waits for a
 * choice and carries it out on the same field. What is enabled is settled before the menu opens,
 * from the field's selection and the clipboard's owner. The action travels through FLTK as an
 * item's user data and comes back as its argument.
 */
#include "platform/fltk/edit_menu.h"

#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/x.H>

#include <algorithm>

#include "platform/fltk/classic_widgets.h"
#include "platform/fltk/dialog_font.h"

namespace platform {
namespace desktop {
namespace {

enum Action : long { undo, cut, copy, paste, erase, select_all };

struct Entry {
    const char* label;
    Action action;
    bool divider_after;
};
// The classic order, with the classic mnemonics.
constexpr Entry entries[] = {
    {"&Undo", undo, true},      {"Cu&t", cut, false},        {"&Copy", copy, false},
    {"&Paste", paste, false},   {"&Delete", erase, true},    {"Select &All", select_all, false},
};
constexpr int entry_count = int(sizeof entries / sizeof entries[0]);

bool clipboard_has_owner() {
    return XGetSelectionOwner(fl_display, XInternAtom(fl_display, "CLIPBOARD", False)) != None;
}

void perform(Fl_Input* field, Action action) {
    switch (action) {
        case undo: field->undo(); break;
        // Copy comes first: cut() only deletes the selection, leaving nothing to copy.
        case cut: field->copy(1); field->cut(); break;
        case copy: field->copy(1); break;
        // The text arrives as an FL_PASTE event, possibly after this call returns.
        case paste: Fl::paste(*field, 1); break;
        case erase: field->cut(); break;
        case select_all: field->position(field->size(), 0); break;
    }
}

}  // namespace

void run_edit_menu(Fl_Input* field, bool can_undo) {
    // The caret may stand on either side of the mark: position 5 with mark 2 gives from 2, to 5.
    int from = std::min(field->position(), field->mark()), to = std::max(field->position(), field->mark());
    bool selection = from != to;
    bool all_selected = from == 0 && to == field->size();
    // Matched to entries by index, so both must keep the same order.
    const bool enabled[entry_count] = {can_undo, selection, selection, clipboard_has_owner(), selection,
                                       field->size() > 0 && !all_selected};

    // The extra zeroed item, with its null label, ends the menu.
    Fl_Menu_Item items[entry_count + 1] = {};
    for (int k = 0; k < entry_count; ++k) {
        Fl_Menu_Item& item = items[k];
        item.text = entries[k].label;
        item.user_data_ = reinterpret_cast<void*>(long(entries[k].action));
        item.flags = (enabled[k] ? 0 : FL_MENU_INACTIVE) | (entries[k].divider_after ? FL_MENU_DIVIDER : 0);
        item.labelfont_ = Fl_Font(dialog_font());
        item.labelsize_ = Fl_Fontsize(dialog_font_size());
        item.labelcolor_ = colour(current_colour_scheme().text);
    }
    const Fl_Menu_Item* picked = items[0].popup(Fl::event_x(), Fl::event_y());
    // Null when the menu closes without a choice.
    if (picked) perform(field, Action(picked->argument()));
}

}  // namespace desktop
}  // namespace platform
