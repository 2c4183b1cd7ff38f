// What a backend does for the dialog manager: present dialogs and feed user
// input back into it. The dialog manager owns texts, focus and commands; a
// backend draws and delivers input (headless: from a script).
#pragma once

#include <string>

#include "platform/core/window.h"

namespace platform {

// The base class is itself the backend of a process that shows nothing and
// takes no input (before a backend is chosen, and for tests that drive the
// core alone); real backends override what they present.
class Backend {
public:
    virtual ~Backend() = default;

    // A dialog and its controls were created (not yet shown).
    virtual void created(HWND dialog) { (void)dialog; }
    // A dialog became visible, or was hidden.
    virtual void shown(HWND dialog) { (void)dialog; }
    virtual void hidden(HWND dialog) { (void)dialog; }
    // A dialog is about to be destroyed.
    virtual void destroyed(HWND dialog) { (void)dialog; }
    // A control's text, a window's enabled state or a dialog's focus changed.
    virtual void text_changed(HWND control) { (void)control; }
    virtual void enabled_changed(HWND window) { (void)window; }
    virtual void focus_changed(HWND dialog) { (void)dialog; }
    // The program marked an edit field as one of its results.
    virtual void result_marked(HWND field) { (void)field; }

    // Runs the modal loop of `dialog` until it has ended; with no input to
    // wait for, it returns at once.
    virtual void run_modal(HWND dialog) { (void)dialog; }
    // Shows a modal message box with one OK button; returns IDOK.
    virtual int message_box(HWND owner, const std::string& text, const std::string& caption, UINT type);

    // Top-level windows of other programs, by title ignoring case.
    virtual HWND find_window(const std::string& title) { (void)title; return nullptr; }
    // Whether `window` is a handle this backend gave out for another program.
    virtual bool is_foreign(HWND window) const { (void)window; return false; }
    // Delivers a message to another program's window; true when delivered.
    virtual bool post_to_foreign(HWND window, UINT message);

    // The shell's "open" of a file; returns a value above 32 on success.
    virtual INT_PTR shell_execute(const std::string& verb, const std::string& file);

    // The UTC clock.
    virtual void system_time(SYSTEMTIME& time);

    // A call of the program was refused (a dialog that cannot be read or
    // opened); headless runs write the reason as an error line.
    virtual void report_error(const std::string& reason) { (void)reason; }

    // The process's exit status for the program's own exit code. A headless
    // run that wrote an error line ends with 2, so a driver notices its own
    // mistakes; the transcript's exit line keeps the program's code.
    virtual int exit_status(int program_code) const { return program_code; }
};

// The backend in use; set once at start-up.
Backend& backend();
void set_backend(Backend* b);

// The program's own name ("Zoomet2"), which windows carry for the desktop;
// the entry sets it before a backend starts. "Orrerix" until then.
void set_program_name(const char* name);
const char* program_name();

// A backend a build can hold: its ORRERIX_PLATFORM name and the call that
// starts it, which returns nullptr with a one-line reason when it cannot run
// here (no display, say).
struct BackendEntry {
    const char* name;
    Backend* (*start)(std::string& reason);
};

// The backend named by ORRERIX_PLATFORM, or the build's windows when it is
// unset or empty. Returns nullptr with a one-line reason when none can run.
Backend* choose_backend(const char* setting, std::string& reason);

// The backends' own start calls, one for each row of the table.
Backend* make_headless_backend(std::string& reason);
Backend* make_fltk_backend(std::string& reason);
Backend* make_web_backend(std::string& reason);

}  // namespace platform
