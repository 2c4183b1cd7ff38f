/*
 * Forks and execs Xvfb, learns its display number through a pipe, and later ends it by pid. A
 * start that yields no number is stopped and returns an empty display. Stopping resets the struct,
 * so a second stop does nothing.
 */
#include "support/xvfb.h"

#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Gone, or a zombie nobody reaps yet.
bool gone(pid_t pid) {
    if (kill(pid, 0) != 0) return true;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The process name may itself contain a parenthesis, so the last one marks its end: "12 (Xvfb)
    // Z 1" leaves " Z " to compare.
    size_t name_end = text.rfind(')');
    return name_end == std::string::npos || text.compare(name_end + 1, 3, " Z ") == 0;
}

}  // namespace

XvfbServer start_xvfb(int width, int height, bool own_session) {
    XvfbServer server;
    int fds[2];
    if (pipe(fds) != 0) return server;
    server.pid = fork();
    if (server.pid == 0) {
        close(fds[0]);
        if (own_session) setsid();
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(null, 1);
        dup2(null, 2);
        std::string fd = std::to_string(fds[1]);
        std::string screen = std::to_string(width) + "x" + std::to_string(height) + "x24";
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    // While the parent held this end open, a child that died would give no end of file, and the
    // poll would wait out its minute.
    close(fds[1]);
    // Xvfb writes the display number it took, then a line end.
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    while (poll(&p, 1, 60000) > 0 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (number.empty())
        stop_xvfb(server);
    else
        server.display = ":" + number;
    return server;
}

void stop_xvfb(XvfbServer& server) {
    // A pid of -1 must not reach kill, which would signal every process it may.
    if (server.pid > 0 && kill(server.pid, SIGTERM) == 0) {
        // Our child is reaped here; another's, by whoever adopted it.
        if (waitpid(server.pid, nullptr, 0) != server.pid)
            for (int k = 0; k < 6000 && !gone(server.pid); ++k) usleep(10000);
    }
    server = XvfbServer{};
}
