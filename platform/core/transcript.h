// The transcript: the lines that tell what a run did (dialogs shown and ended,
// message boxes, shell calls, posted messages, downloads, the exit code).
// Headless runs write it to standard output; with windows, the entry point
// may send it to a trace file.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

// Where transcript lines go; nullptr (the default) writes none.
void set_transcript(std::FILE* out, bool with_texts);

// One line, written at once; a control byte in it is written as \xHH.
void transcript_line(const std::string& line);

// Texts in the transcript: \\, \t, \r, \n escaped, every other control
// byte (below 0x20, and 0x7F) as \xHH, and \" inside quotes; 8-bit ANSI
// text is written as UTF-8.
std::string escape_text(const std::string& ansi);
void append_escaped_text(std::string& out, const std::string& ansi);  // escape_text added to `out`
std::string quoted(const std::string& ansi);

// The line of a download that has ended: `download "<url>" "<file>" ok`, or
// `failed` when `reason` says why.
void transcript_download(const std::string& url, const std::string& file, const std::string& reason);

// Whether texts set into controls are traced too ("set <id> <text>" lines).
bool transcript_texts();

}  // namespace platform
