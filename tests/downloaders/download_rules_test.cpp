// The download rules both systems share: where a redirect leads, which
// addresses are fetched, and when the time limits end a transfer.
#include <string>

#include <gtest/gtest.h>

#include "platform/core/download_rules.h"

namespace {

using namespace platform;

TEST(DownloadRules, RedirectsResolveAsBrowsersDoAndNeverLeaveHttps) {
    struct Case {
        const char* from;
        const char* location;
        const char* to;      // "" when refused
        const char* reason;  // when refused
    };
    const Case cases[] = {
        {"https://a.org/x/y.gif?q=1", "/z.gif", "https://a.org/z.gif", ""},
        {"https://a.org/x/y.gif?q=1", "z.gif", "https://a.org/x/z.gif", ""},
        {"https://a.org/x/y.gif?q=1", "?q=2", "https://a.org/x/y.gif?q=2", ""},
        {"https://a.org", "z.gif", "https://a.org/z.gif", ""},
        {"https://a.org/x", "//b.org/z.gif#part", "https://b.org/z.gif", ""},
        {"http://a.org/x", "HTTPS://b.org/z.gif", "HTTPS://b.org/z.gif", ""},
        {"http://a.org/x", "http://b.org:8080/z", "http://b.org:8080/z", ""},
        {"https://a.org/x", "http://a.org/x", "", "a redirect to plain http was refused"},
        {"https://a.org/x", "HTTP://a.org/x", "", "a redirect to plain http was refused"},
        {"https://a.org/x", "ftp://a.org/x", "", "unsupported address"},
        {"https://a.org/x", "file:///etc/passwd", "", "unsupported address"},
        {"https://a.org/x", "/a b", "", "the server's reply was not understood"},
        {"https://a.org/x", "/a\r\nX-Injected: 1", "", "the server's reply was not understood"},
        {"https://a.org/x", "", "", "the server's reply was not understood"},
        {"https://a.org/x", "https:///x", "", "the server's reply was not understood"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.location);
        std::string reason;
        EXPECT_EQ(redirect_target(c.from, c.location, reason), c.to);
        EXPECT_EQ(reason, c.reason);
    }
}

TEST(DownloadRules, OnlyHttpAndHttpsAddressesWithAHostAreFetched) {
    EXPECT_EQ(address_failure("https://soho.nascom.nasa.gov/data/latest.jpg"), "");
    EXPECT_EQ(address_failure("http://127.0.0.1:8080"), "");
    EXPECT_EQ(address_failure("ftp://a.org/x"), "unsupported address");
    EXPECT_EQ(address_failure("a.org/x"), "unsupported address");
    EXPECT_EQ(address_failure("https:/a.org/x"), "malformed address");
    EXPECT_EQ(address_failure("https://"), "malformed address");
    EXPECT_EQ(address_failure("https://a.org/x y"), "malformed address");
}

TEST(DownloadRules, OnlyTheFinalTwoHundredWithABodyIsAnImage) {
    EXPECT_EQ(final_reply_failure(200, 1), "");
    EXPECT_EQ(final_reply_failure(200, 0), "the server sent no image");
    EXPECT_EQ(final_reply_failure(204, 0), "the server sent no image");
    EXPECT_EQ(final_reply_failure(206, 10), "HTTP 206");
    EXPECT_EQ(final_reply_failure(302, 10), "HTTP 302");
    EXPECT_EQ(final_reply_failure(0, 10), "the server's reply was not understood");
}

TEST(DownloadRules, TransferIsAbandonedBelowTheSpeedOverAWindowOrAfterTheTotal) {
    const DownloadLimits& limits = real_download_limits;
    EXPECT_EQ(limits.connect_ms, 30'000);
    EXPECT_EQ(limits.stall_window_ms, 60'000);
    EXPECT_EQ(limits.stall_bytes_per_s, 1024);
    EXPECT_EQ(limits.total_ms, 600'000);
    EXPECT_EQ(max_redirects, 5);

    // 1,000 bytes a second falls short of a window's 61,440 bytes at 60 s.
    TransferClock slow = start_transfer_clock(limits, 0);
    long long t = 0;
    while (transfer_in_time(slow, t, t)) t += 1000;
    EXPECT_EQ(t, 60'000);

    // 1,100 bytes a second goes on until the total limit.
    TransferClock steady = start_transfer_clock(limits, 0);
    t = 0;
    while (transfer_in_time(steady, t, t * 11 / 10)) t += 1000;
    EXPECT_EQ(t, 600'000);

    // A burst then silence: the window counts from the last share of bytes.
    TransferClock burst = start_transfer_clock(limits, 0);
    EXPECT_TRUE(transfer_in_time(burst, 1000, 61'440));
    EXPECT_EQ(transfer_ms_left(burst, 1000), 60'000);
    EXPECT_TRUE(transfer_in_time(burst, 60'999, 61'440));
    EXPECT_FALSE(transfer_in_time(burst, 61'000, 61'440));
}

}  // namespace
