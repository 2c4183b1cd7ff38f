// A driver that talks to a headless tool line by line over pipes: it writes
// one command, waits for the answer, then writes the next. The tool must
// send each answer before it waits for more input, though it holds its
// transcript back while input is still queued.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "support/headless_run.h"

namespace {

// Safety net only: a line arrives at once or the flushing is broken.
constexpr int answer_deadline_ms = 30000;

class Driver {
public:
    explicit Driver(const std::string& program) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            close(in[1]);
            close(out[0]);
            setenv("ORRERIX_PLATFORM", "headless", 1);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = in[1];
        from_ = out[0];
    }
    ~Driver() {
        if (to_ >= 0) close(to_);
        if (from_ >= 0) close(from_);
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }

    void send(const std::string& lines) { ASSERT_EQ(write(to_, lines.data(), lines.size()), ssize_t(lines.size())); }
    void close_input() {
        close(to_);
        to_ = -1;
    }

    // The next transcript line, "" when none came before the deadline.
    std::string next_line() {
        auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(answer_deadline_ms);
        for (;;) {
            size_t end = pending_.find('\n');
            if (end != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                return line;
            }
            int left = int(std::chrono::duration_cast<std::chrono::milliseconds>(give_up -
                                                                                std::chrono::steady_clock::now())
                               .count());
            pollfd p{from_, POLLIN, 0};
            if (left <= 0 || poll(&p, 1, left) <= 0) return "";
            char buffer[4096];
            ssize_t n = read(from_, buffer, sizeof buffer);
            if (n <= 0) return "";
            pending_.append(buffer, size_t(n));
        }
    }

private:
    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
    std::string pending_;
};

TEST(HeadlessDriver, EachAnswerArrivesBeforeTheNextCommandIsSent) {
    Driver tool(tool_path("Calculators/Zoomet2"));
    ASSERT_EQ(tool.next_line(), "dialog 100 \"Magnification\"");
    // Command lines, and the answer each must bring before the next is sent.
    const struct {
        const char* lines;
        const char* answer;
    } steps[] = {
        {"type 102 1000\ntype 103 25\nclick 106\ntext 104\n", "text 104 40"},
        {"type 102 2000\n", nullptr},
        {"click 106\n", nullptr},
        {"text 104\n", "text 104 80"},
        {"text 102\n", "text 102 2000"},
        {"click 105\n", "end 100 0"},
    };
    for (const auto& step : steps) {
        tool.send(step.lines);
        if (step.answer) {
            EXPECT_EQ(tool.next_line(), step.answer) << "after " << step.lines;
        }
    }
    EXPECT_EQ(tool.next_line(), "exit 0");
}

TEST(HeadlessDriver, AnErrorLineArrivesWhileTheToolWaits) {
    Driver tool(tool_path("Calculators/Zoomet2"));
    ASSERT_EQ(tool.next_line(), "dialog 100 \"Magnification\"");
    tool.send("type 999 1\n");
    EXPECT_EQ(tool.next_line(), "error 1: no control 999 in dialog 100");
    tool.close_input();
    EXPECT_EQ(tool.next_line(), "end 100 0");
    EXPECT_EQ(tool.next_line(), "exit 0");
}

}  // namespace
