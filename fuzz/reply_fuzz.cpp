// Any bytes as a server's reply: the head and body readers never read past
// what they are given, a body never holds more than the reply's bytes, and
// the verdict is the same however the network cuts the bytes into pieces
// (the input's first byte sets the piece size of the second reading).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/reply_body.h"
#include "platform/core/reply_head.h"

namespace {

struct Reading {
    platform::ReplyHeadReader::State head_state;
    long status = 0;
    platform::DownloadReason failure = platform::DownloadReason::none;
    std::string body;
    bool operator==(const Reading& o) const {
        return head_state == o.head_state && status == o.status && failure == o.failure && body == o.body;
    }
};

// Reads the reply in pieces of `piece` bytes, then the connection's end.
Reading read_reply(const char* data, size_t size, size_t piece) {
    platform::ReplyHeadReader head;
    Reading r;
    size_t k = 0;
    while (k < size && head.state() == platform::ReplyHeadReader::State::more) {
        size_t n = size - k < piece ? size - k : piece;
        size_t used = head.feed(data + k, n);
        if (used > n) std::abort();
        k += used;
        if (head.state() == platform::ReplyHeadReader::State::more && used != n) std::abort();
    }
    r.head_state = head.state();
    if (head.state() != platform::ReplyHeadReader::State::done) {
        r.failure = head.state() == platform::ReplyHeadReader::State::failed ? head.failure() : head.ended();
        return r;
    }
    r.status = head.head().status;
    platform::BodyFraming framing;
    platform::DownloadFailure failure = platform::framing_of(head.head(), framing);
    if (failure.failed()) {
        r.failure = failure.reason;
        return r;
    }
    platform::ReplyBody body(framing);
    while (k < size && body.state() == platform::ReplyBody::State::more) {
        size_t n = size - k < piece ? size - k : piece;
        body.feed(data + k, n, r.body);
        k += n;
    }
    r.failure = body.state() == platform::ReplyBody::State::failed ? body.failure() : body.ended();
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const char* reply = reinterpret_cast<const char*>(data + 1);
    const size_t reply_size = size - 1;
    const Reading whole = read_reply(reply, reply_size, reply_size ? reply_size : 1);
    const Reading pieces = read_reply(reply, reply_size, size_t(data[0] % 13) + 1);
    if (whole.body.size() > reply_size || !(whole == pieces)) std::abort();
    return 0;
}
