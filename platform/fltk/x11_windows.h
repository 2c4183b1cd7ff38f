// What the desktop backend asks of X11 directly: window-manager hints that
// FLTK does not offer, and other programs' top-level windows by title.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace platform {
namespace desktop {

// Interns, in one request batch, every atom FLTK and this backend use, so
// that opening the display for FLTK and showing windows cost no round trip
// per atom. Call before fl_open_display.
void intern_known_atoms(Display* display);

// Tells the window manager how a dialog's styles want its frame: a tool
// window (small caption, no taskbar entry), a close box only with a system
// menu, a minimise box, never resizing or maximising. `owner` (0 for none)
// keeps the window above its owner.
void set_frame_hints(unsigned long xid, uint32_t style, uint32_t ex_style, unsigned long owner);

// The first top-level window, other than those in `own`, whose title equals
// `title` (8-bit ANSI) ignoring case; 0 when there is none. `found_title`
// gets that window's own title.
unsigned long find_top_level(const std::string& title, const std::vector<unsigned long>& own,
                             std::string& found_title);

// Asks another program's window to close, as its close box would: the
// window manager's delete request.
bool send_delete_request(unsigned long xid);

}  // namespace desktop
}  // namespace platform
