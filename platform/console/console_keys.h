// Console facilities of the console tools: single key presses read straight
// from the keyboard, and clearing the screen.
#pragma once

namespace platform {

constexpr int key_enter = 13;        // Enter, as a key read gives it
constexpr int key_end_of_input = -1;   // the terminal is gone

// True when standard input is a terminal, so that keys can be read from it.
bool console_has_keys();

// Reads one key press from the terminal without echo and without waiting for
// Enter, leaving standard input's buffer alone. Enter gives 13. A key that
// sends a sequence (arrows, function keys) gives its first code now and its
// second as the next key.
int console_read_key();

// Clears the console, when standard output is one.
void console_clear();

}  // namespace platform
