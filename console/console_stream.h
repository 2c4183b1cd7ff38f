// The console tool's standard input and output, as its dialogue uses them.
// In the browser they are the C++ streams, which the page's terminal is
// attached to; elsewhere C stdio, read as the C++ streams read: on Windows
// the streams would bring the C++ library's locales, most of a megabyte,
// into the program.
#pragma once

#include <string>

namespace horizal {
namespace io {

// Writes the text and a line end, and flushes (as std::endl does).
void put_line(const std::string& text);

// Reads a number as `std::cin >> value` does: blanks and line ends skipped,
// then the longest run of sign, digits, point and exponent; false when that
// is no number (or out of range) or the input has ended.
bool read_number(float& value);
bool read_number(double& value);

// Whether the input has ended (the stream's end-of-file state).
bool ended();
// After a failed number: the rest of its line is dropped.
void drop_line();
// The next character without taking it; EOF at the end.
int peek();
void take();
// One line without its line end; false when none is left.
bool get_line(std::string& line);

}  // namespace io
}  // namespace horizal
