// The body of an HTTP/1.1 reply, read as its bytes arrive, by the framing
// its head announced: whole only with exactly its length, with the last
// (empty) chunk of a chunked body and its trailer, or, with neither, at the
// connection's clean end (over TLS, the server's closing notice: the TLS
// stream reports a TCP end before it as a transfer cut off). A broken
// chunked form is a transfer cut off; a trailer line that is no header line
// is a reply not understood. Both systems' downloads read chunked bodies
// with it. No OS calls.
#pragma once

#include <cstddef>
#include <string>

#include "platform/core/download_reasons.h"
#include "platform/core/reply_head.h"

namespace platform {

class ReplyBody {
public:
    enum class State { more, done, failed };

    explicit ReplyBody(const BodyFraming& framing);
    // Takes the next bytes received, adding the body's own to `out`;
    // bytes after a whole body are left out.
    State feed(const char* data, size_t size, std::string& out);
    // Why the connection's clean end at this point is a failure, none
    // when the body is whole.
    DownloadReason ended() const;

    State state() const { return state_; }
    DownloadReason failure() const { return failure_; }

private:
    enum class Chunk { size, size_blank, extension, size_end, data, data_cr, data_lf, trailer };
    void take_chunked(char c);
    void fail(DownloadReason reason = DownloadReason::cut_off) {
        state_ = State::failed;
        failure_ = reason;
    }

    BodyFraming framing_;
    State state_ = State::more;
    DownloadReason failure_ = DownloadReason::none;
    long long left_ = 0;  // bytes of the length, or of the chunk under way
    // A chunked body's place in its framing.
    Chunk chunk_ = Chunk::size;
    int size_digits_ = 0;
    size_t line_bytes_ = 0;     // of the chunk-size line or trailer line under way
    size_t trailer_bytes_ = 0;  // of the whole trailer
    std::string trailer_line_;  // the trailer line under way
};

}  // namespace platform
