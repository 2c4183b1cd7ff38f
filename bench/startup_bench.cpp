// Start-up benchmark: the time from starting a program to its window being
// mapped on an X server of our own, median of 20 starts, for the suite's
// programs against a minimal Xlib program.
//   orrerix_startup_bench <minimal program> <program>...
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "x_session.h"

namespace {

constexpr int starts = 20;
constexpr int map_timeout_ms = 5000;

double now_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

// Milliseconds from fork to the MapNotify of a new top-level window; -1 when
// none came in time.
double time_to_map(Display* display, const std::string& program) {
    XSync(display, True);  // forget earlier events
    double start = now_ms();
    pid_t pid = fork();
    if (pid == 0) {
        unsetenv("ORRERIX_PLATFORM");
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    double mapped = -1;
    while (mapped < 0 && now_ms() - start < map_timeout_ms) {
        while (XPending(display)) {
            XEvent e;
            XNextEvent(display, &e);
            if (e.type == MapNotify && mapped < 0) mapped = now_ms() - start;
        }
        if (mapped >= 0) break;
        pollfd p{ConnectionNumber(display), POLLIN, 0};
        poll(&p, 1, 50);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    return mapped;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <minimal program> <program>...\n", argv[0]);
        return 2;
    }
    std::string reason;
    if (!start_x_server(reason)) {
        std::fprintf(stderr, "%s: %s\n", argv[0], reason.c_str());
        return 1;
    }
    Display* display = x_display();
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    std::printf("time to a mapped window, median of %d starts (LANG=%s)\n", starts,
                std::getenv("LANG") ? std::getenv("LANG") : "");
    double baseline = 0;
    for (int k = 1; k < argc; ++k) {
        std::vector<double> times;
        for (int run = 0; run < starts; ++run) {
            double t = time_to_map(display, argv[k]);
            if (t < 0) {
                std::fprintf(stderr, "%s: no window from %s\n", argv[0], argv[k]);
                return 1;
            }
            times.push_back(t);
        }
        double m = median(times);
        if (k == 1) baseline = m;
        std::string name = argv[k];
        name = name.substr(name.rfind('/') + 1);
        std::printf("  %-16s %7.1f ms  %5.1f x the minimal Xlib program\n", name.c_str(), m, m / baseline);
    }
    return 0;
}
