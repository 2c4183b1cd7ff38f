#include "platform/core/reply_body.h"

#include <limits>

#include "platform/core/download_rules.h"

namespace platform {
namespace {

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

ReplyBody::ReplyBody(const BodyFraming& framing) : framing_(framing) {
    if (framing.kind == BodyFraming::Kind::length) {
        left_ = framing.length;
        if (left_ == 0) state_ = State::done;
    }
}

ReplyBody::State ReplyBody::feed(const char* data, size_t size, std::string& out) {
    size_t k = 0;
    while (k < size && state_ == State::more) {
        bool counted = framing_.kind == BodyFraming::Kind::length ||
                       (framing_.kind == BodyFraming::Kind::chunked && chunk_ == Chunk::data);
        if (framing_.kind == BodyFraming::Kind::to_close) {
            out.append(data + k, size - k);
            k = size;
        } else if (counted) {
            size_t n = size - k < static_cast<unsigned long long>(left_) ? size - k : size_t(left_);
            out.append(data + k, n);
            k += n;
            left_ -= static_cast<long long>(n);
            if (left_ == 0) {
                if (framing_.kind == BodyFraming::Kind::length) state_ = State::done;
                chunk_ = Chunk::data_cr;
            }
        } else {
            take_chunked(data[k++]);
        }
    }
    return state_;
}

// One byte of a chunked body's framing: a size line (hex digits, optional
// blanks and ";extensions"), the chunk's data and its line end, and after
// the empty chunk a trailer of header lines ending in an empty line.
void ReplyBody::take_chunked(char c) {
    if (c != '\r' && c != '\n' && ++line_bytes_ > max_head_bytes) return fail();
    switch (chunk_) {
        case Chunk::size: {
            int value = hex_value(c);
            if (value >= 0) {
                // libcurl takes at most 16 digits, leading zeros included.
                if (size_digits_ == 16 || left_ > (std::numeric_limits<long long>::max() >> 4)) return fail();
                left_ = left_ * 16 + value;
                ++size_digits_;
                return;
            }
            if (size_digits_ == 0) return fail();
            if (c == ' ' || c == '\t') {
                chunk_ = Chunk::size_blank;
            } else if (c == ';') {
                chunk_ = Chunk::extension;
            } else if (c == '\r') {
                chunk_ = Chunk::size_end;
            } else if (c != '\n') {
                return fail();
            }
            break;
        }
        case Chunk::size_blank:
            if (c == ';') chunk_ = Chunk::extension;
            else if (c == '\r') chunk_ = Chunk::size_end;
            else if (c != ' ' && c != '\t' && c != '\n') return fail();
            break;
        case Chunk::extension:
            break;
        case Chunk::size_end:
            if (c != '\n') return fail();
            break;
        case Chunk::data_cr:
            if (c == '\r') chunk_ = Chunk::data_lf;
            else if (c == '\n') chunk_ = Chunk::size;
            else return fail();
            return;
        case Chunk::data_lf:
            if (c != '\n') return fail();
            chunk_ = Chunk::size;
            return;
        case Chunk::trailer: {
            if (c != '\n') {
                if (c != '\r') ++trailer_bytes_;
                if (trailer_bytes_ > max_head_bytes) return fail();
                trailer_line_ += c;
                return;
            }
            if (!trailer_line_.empty() && trailer_line_.back() == '\r') trailer_line_.pop_back();
            if (trailer_line_.empty()) {
                state_ = State::done;
                return;
            }
            std::pair<std::string, std::string> field;
            if (!header_field_of(trailer_line_, field)) return fail(DownloadReason::not_understood);
            trailer_line_.clear();
            line_bytes_ = 0;
            return;
        }
        case Chunk::data:
            return;
    }
    if (c != '\n') return;
    // The size line is whole.
    line_bytes_ = 0;
    size_digits_ = 0;
    chunk_ = left_ == 0 ? Chunk::trailer : Chunk::data;
}

DownloadReason ReplyBody::ended() const {
    if (state_ == State::failed) return failure_;
    if (state_ == State::done || framing_.kind == BodyFraming::Kind::to_close) return DownloadReason::none;
    return DownloadReason::cut_off;
}

}  // namespace platform
