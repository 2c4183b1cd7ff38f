#include "platform/headless/script_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

bool ScriptInput::next_line(std::string_view& line) {
    size_t scanned = 0;  // bytes after start_ known to hold no line feed
    for (;;) {
        const char* from = buffer_.data() + start_;
        const void* feed = std::memchr(from + scanned, '\n', end_ - start_ - scanned);
        if (feed) {
            const size_t length = size_t(static_cast<const char*>(feed) - from);
            line = std::string_view(from, length);
            start_ += length + 1;
            return true;
        }
        scanned = end_ - start_;
        if (!fill()) {
            if (start_ == end_) return false;
            line = std::string_view(buffer_.data() + start_, end_ - start_);
            start_ = end_;
            return true;
        }
    }
}

bool ScriptInput::fill() {
    if (ended_) return false;
    // The untaken bytes move to the front; a line longer than the buffer
    // makes it grow.
    if (start_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    if (end_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
    for (;;) {
        const ssize_t n = read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (n > 0) {
            end_ += size_t(n);
            return true;
        }
        if (n < 0 && errno == EINTR) continue;
        ended_ = true;
        return false;
    }
}

bool ScriptInput::ready() const {
    if (start_ < end_ || ended_) return true;
    pollfd p{fd_, POLLIN, 0};
    return poll(&p, 1, 0) > 0;
}

}  // namespace platform
