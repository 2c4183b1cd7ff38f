// Start-up benchmark: for each program, the time from exec to its window
// being mapped, to the last paint of that window, and its peak memory, on an
// X server of our own. Rounds run every program once, in an order rotated
// from round to round; the results are medians with their range, and ratios
// to the two yardsticks (the first two programs: a minimal Xlib window and a
// minimal Xlib+Xft text window).
//   orrerix_startup_bench [--rounds N] [--markdown FILE] <xlib> <xft> <program>...
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "report.h"
#include "support/xvfb.h"

namespace {

// Painting is over when the window has had no damage for this long.
constexpr double quiet_ms = 200;
constexpr double start_deadline_ms = 10000;
// What the suite's programs are to meet against the Xlib+Xft window.
constexpr double mapped_target_ratio = 0.75;
constexpr double painted_target_ratio = 0.8;
constexpr double rss_target_mib = 6.0;

double now_ms() {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

struct Start {
    double mapped = -1, painted = -1, rss_mib = -1;
};

// Windows of killed programs vanish after a moment: X errors about them
// are expected.
int ignore_errors(Display*, XErrorEvent*) { return 0; }

class Session {
public:
    Session(Display* display, int damage_events) : display_(display), damage_events_(damage_events) {
        root_ = DefaultRootWindow(display);
        XSelectInput(display, root_, SubstructureNotifyMask);
        // Damage to any part of the screen, so no paint of a new window is
        // missed, however soon after its creation it comes.
        XDamageCreate(display, root_, XDamageReportRawRectangles);
        XSync(display, True);
    }

    Start run(const std::string& program) {
        std::set<Window> created;
        Window main = 0;
        XRectangle area{};
        Start s;
        double last_damage = -1;
        XSync(display_, True);
        double start = now_ms();
        pid_t pid = fork();
        if (pid == 0) {
            int null = open("/dev/null", O_RDWR);
            dup2(null, 0);
            dup2(null, 1);
            dup2(null, 2);
            std::string dir = program.substr(0, program.rfind('/') + 1);
            if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
            execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        for (;;) {
            double t = now_ms() - start;
            if (t > start_deadline_ms) break;
            if (s.mapped >= 0 && t - std::max(s.mapped, last_damage) > quiet_ms) break;
            while (XPending(display_)) {
                XEvent e;
                XNextEvent(display_, &e);
                double at = now_ms() - start;
                if (e.type == CreateNotify && e.xcreatewindow.parent == root_) {
                    created.insert(e.xcreatewindow.window);
                } else if (e.type == MapNotify && !main && created.count(e.xmap.window)) {
                    main = e.xmap.window;
                    s.mapped = at;
                    XWindowAttributes a;
                    if (XGetWindowAttributes(display_, main, &a))
                        area = {short(a.x), short(a.y), (unsigned short)a.width, (unsigned short)a.height};
                } else if (e.type == damage_events_ + XDamageNotify && main) {
                    const XRectangle& d = reinterpret_cast<XDamageNotifyEvent&>(e).area;
                    if (d.x < area.x + area.width && area.x < d.x + d.width && d.y < area.y + area.height &&
                        area.y < d.y + d.height)
                        last_damage = at;
                }
            }
            pollfd p{ConnectionNumber(display_), POLLIN, 0};
            poll(&p, 1, 10);
        }
        if (s.mapped >= 0) s.painted = std::max(s.mapped, last_damage);
        kill(pid, SIGKILL);
        rusage usage{};
        int status = 0;
        wait4(pid, &status, 0, &usage);
        s.rss_mib = usage.ru_maxrss / 1024.0;
        wait_gone(created);
        return s;
    }

private:
    // Waits until the server has destroyed the killed program's windows, so
    // their going leaves no damage in the next start.
    void wait_gone(std::set<Window> windows) {
        double start = now_ms();
        while (!windows.empty() && now_ms() - start < start_deadline_ms) {
            while (XPending(display_)) {
                XEvent e;
                XNextEvent(display_, &e);
                if (e.type == DestroyNotify) windows.erase(e.xdestroywindow.window);
            }
            pollfd p{ConnectionNumber(display_), POLLIN, 0};
            poll(&p, 1, 10);
        }
    }

    Display* display_;
    int damage_events_;
    Window root_ = 0;
};

std::string base_name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The locale the programs start in: the user's when it is UTF-8, else C.UTF-8.
std::string choose_utf8_locale() {
    if (std::setlocale(LC_CTYPE, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return std::setlocale(LC_CTYPE, nullptr);
    setenv("LC_ALL", "C.UTF-8", 1);
    return "C.UTF-8";
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 21;
    std::string markdown;
    std::vector<std::string> programs;
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        if (a == "--rounds" && k + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++k]));
        else if (a == "--markdown" && k + 1 < argc)
            markdown = argv[++k];
        else if (char* path = realpath(a.c_str(), nullptr)) {
            programs.push_back(path);  // absolute: each starts in its own folder
            std::free(path);
        } else {
            std::fprintf(stderr, "%s: no program %s\n", argv[0], a.c_str());
            return 2;
        }
    }
    if (programs.size() < 3) {
        std::fprintf(stderr, "usage: %s [--rounds N] [--markdown FILE] <xlib> <xft> <program>...\n", argv[0]);
        return 2;
    }
    std::string locale = choose_utf8_locale();
    unsetenv("ORRERIX_PLATFORM");
    unsetenv("ORRERIX_TRACE");

    XvfbServer server = start_xvfb(1280, 1024);
    if (server.display.empty()) {
        std::fprintf(stderr, "%s: Xvfb did not start\n", argv[0]);
        return 1;
    }
    setenv("DISPLAY", server.display.c_str(), 1);
    Display* display = XOpenDisplay(nullptr);
    int damage_events = 0, damage_errors = 0;
    if (!display || !XDamageQueryExtension(display, &damage_events, &damage_errors)) {
        std::fprintf(stderr, "%s: no X display with the DAMAGE extension\n", argv[0]);
        stop_xvfb(server);
        return 1;
    }
    XSetErrorHandler(ignore_errors);
    Session session(display, damage_events);

    size_t n = programs.size();
    std::vector<std::vector<Start>> starts(n);
    for (int r = 0; r < rounds; ++r) {
        for (size_t i = 0; i < n; ++i) {
            size_t k = (i + size_t(r)) % n;
            Start s = session.run(programs[k]);
            if (s.mapped < 0) {
                std::fprintf(stderr, "%s: no window from %s\n", argv[0], programs[k].c_str());
                stop_xvfb(server);
                return 1;
            }
            starts[k].push_back(s);
        }
    }
    XCloseDisplay(display);
    stop_xvfb(server);

    std::vector<Summary> mapped(n), painted(n), rss(n);
    for (size_t k = 0; k < n; ++k) {
        std::vector<double> m, p, r;
        for (const Start& s : starts[k]) {
            m.push_back(s.mapped);
            p.push_back(s.painted);
            r.push_back(s.rss_mib);
        }
        mapped[k] = summarise(m);
        painted[k] = summarise(p);
        rss[k] = summarise(r);
    }

    std::string table;
    table += "## Start-up under Xvfb\n\n";
    table += "Medians of " + std::to_string(rounds) + " rounds (min-max), order rotated each round, locale " +
             locale + ". Ratios are to the minimal Xlib window / the minimal Xlib+Xft text window.\n\n";
    table += "| program | exec to mapped, ms | ratio | exec to painted, ms | ratio | peak RSS, MiB | ratio | "
             "targets |\n|---|---|---|---|---|---|---|---|\n";
    int missed = 0;
    for (size_t k = 0; k < n; ++k) {
        auto cell = [](const Summary& s, const char* pattern) { return format(pattern, s.median, s.min, s.max); };
        auto ratios = [&](const std::vector<Summary>& v) {
            return format("%.2f / %.2f", v[k].median / v[0].median, v[k].median / v[1].median);
        };
        std::string targets = "yardstick";
        if (k >= 2) {
            bool fast = mapped[k].median <= mapped_target_ratio * mapped[1].median;
            bool drawn = painted[k].median <= painted_target_ratio * painted[1].median;
            bool small = rss[k].median <= rss_target_mib;
            targets = std::string(fast ? "mapped ok" : "MAPPED SLOW") + ", " + (drawn ? "painted ok" : "PAINTED SLOW") +
                      ", " + (small ? "RSS ok" : "RSS HIGH");
            missed += !fast + !drawn + !small;
        }
        table += "| " + base_name(programs[k]) + " | " + cell(mapped[k], "%.1f (%.1f-%.1f)") + " | " +
                 ratios(mapped) + " | " + cell(painted[k], "%.1f (%.1f-%.1f)") + " | " + ratios(painted) +
                 " | " + cell(rss[k], "%.2f (%.2f-%.2f)") + " | " + ratios(rss) + " | " + targets + " |\n";
    }
    table += "\nTargets: mapped in at most " + format("%.2f", mapped_target_ratio) + "x and painted in at most " +
             format("%.2f", painted_target_ratio) + "x the Xlib+Xft window, peak RSS at most " +
             format("%.1f", rss_target_mib) + " MiB: " +
             (missed ? std::to_string(missed) + " missed" : std::string("all met")) + ".\n\n";
    return report_table(table, markdown, argv[0]);
}
