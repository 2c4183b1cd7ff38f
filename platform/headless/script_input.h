// The script's lines from a file descriptor (standard input), read in large
// blocks and cut where the line feeds are: no stream, no copy of a line.
#pragma once

#include <string_view>
#include <vector>

namespace platform {

class ScriptInput {
public:
    explicit ScriptInput(int fd) : fd_(fd), buffer_(1 << 16) {}

    // The next line without its line feed, valid until the next call; false
    // at the end of the input. A last line without a line feed counts, an
    // empty rest after the last line feed does not.
    bool next_line(std::string_view& line);

    // Whether a line can be taken without waiting: bytes are buffered, or
    // the descriptor has some (or its end) ready.
    bool ready() const;

private:
    // Reads more after what is buffered; false at the end or on an error.
    bool fill();

    int fd_;
    std::vector<char> buffer_;
    size_t start_ = 0, end_ = 0;  // the bytes not yet taken
    bool ended_ = false;
};

}  // namespace platform
