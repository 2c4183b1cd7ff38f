// Script lines from a pipe that brings them in pieces of any size: each line
// whole, a line longer than the buffer, a last line without a line feed.
#include <unistd.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/headless/script_input.h"

namespace {

std::vector<std::string> lines_read(const std::string& input, size_t piece) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    std::thread writer([&] {
        for (size_t at = 0; at < input.size(); at += piece) {
            size_t n = std::min(piece, input.size() - at);
            if (write(fds[1], input.data() + at, n) != ssize_t(n)) break;
        }
        close(fds[1]);
    });
    platform::ScriptInput in(fds[0]);
    std::vector<std::string> lines;
    std::string_view line;
    while (in.next_line(line)) lines.emplace_back(line);
    EXPECT_TRUE(in.ready());  // at the end nothing is waited for
    writer.join();
    close(fds[0]);
    return lines;
}

TEST(ScriptInput, GivesEachLineWholeHoweverThePipeCutsIt) {
    const std::string long_line(200000, 'x');
    const std::string input = "type 101 5\n\nclick 105\r\n" + long_line + "\ntext 116";
    const std::vector<std::string> want = {"type 101 5", "", "click 105\r", long_line, "text 116"};
    for (size_t piece : {size_t(4096), size_t(65536), input.size()})
        EXPECT_EQ(lines_read(input, piece), want) << "pieces of " << piece;
    EXPECT_EQ(lines_read("ab\n\ncd\nef", 1), (std::vector<std::string>{"ab", "", "cd", "ef"}));
    EXPECT_EQ(lines_read("a\nb\n", 2), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(lines_read("", 1).empty());
}

}  // namespace
