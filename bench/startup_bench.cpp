// Start-up benchmark: for each program, the time from exec to its window
// being mapped, to the last paint of that window, and its peak memory, on an
// X server of our own. Rounds run every program once, in an order rotated
// from round to round; the results are medians with their range, and ratios
// to the two yardsticks (the first two programs: a minimal Xlib window and a
// minimal Xlib+Xft text window).
// With --reader, the programs named are measured again in three
// conditions of a desktop session: no accessibility bus, the accessibility
// bus running with no screen reader, and a screen reader on
// (org.a11y.Status).
//   orrerix_startup_bench [--rounds N] [--markdown FILE] [--reader <program>]... <xlib> <xft> <program>...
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
#include <filesystem>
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
    double mapped = -1, first_paint = -1, painted = -1, rss_mib = -1;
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
                        area.y < d.y + d.height) {
                        last_damage = at;
                        if (s.first_paint < 0) s.first_paint = at;
                    }
                }
            }
            pollfd p{ConnectionNumber(display_), POLLIN, 0};
            poll(&p, 1, 10);
        }
        if (s.mapped >= 0) s.painted = std::max(s.mapped, last_damage);
        if (s.mapped >= 0 && s.first_paint < 0) s.first_paint = s.mapped;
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

std::string absolute(const std::string& path) {
    char* full = realpath(path.c_str(), nullptr);
    std::string result = full ? full : "";
    std::free(full);
    return result;
}

std::string base_name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The locale the programs start in: the user's when it is UTF-8, else C.UTF-8.
std::string choose_utf8_locale() {
    if (std::setlocale(LC_CTYPE, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return std::setlocale(LC_CTYPE, nullptr);
    setenv("LC_ALL", "C.UTF-8", 1);
    return "C.UTF-8";
}


// The first line a process of the benchmark's writes: with `child`, left
// running, else waited for ("" when it failed).
std::string output_of(const std::vector<std::string>& argv, pid_t* child = nullptr) {
    int out[2];
    if (pipe(out) != 0) return "";
    pid_t pid = fork();
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        dup2(null, 0);
        dup2(out[1], 1);
        dup2(null, 2);
        close(out[0]);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    std::string line;
    char c;
    while (read(out[0], &c, 1) == 1 && c != '\n') line += c;
    close(out[0]);
    if (child) {
        *child = pid;
    } else {
        int status = 0;
        waitpid(pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) line.clear();
    }
    return line;
}

// Two session buses of the benchmark's own: one as a desktop session runs
// it, with the accessibility bus's launcher started through it (which
// answers for org.a11y.Status), and one without an accessibility bus.
struct SessionBus {
    pid_t daemon = -1;
    std::string address, runtime;
};
struct DesktopBuses {
    SessionBus accessible, plain;
};

bool a11y_call(const std::vector<std::string>& call) {
    std::vector<std::string> argv = {"/usr/bin/dbus-send", "--session", "--print-reply", "--dest=org.a11y.Bus",
                                     "/org/a11y/bus"};
    argv.insert(argv.end(), call.begin(), call.end());
    return !output_of(argv).empty();
}

void enter(const SessionBus& bus) {
    unsetenv("AT_SPI_BUS_ADDRESS");
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", bus.runtime.c_str(), 1);
}

bool start_session_bus(SessionBus& bus) {
    char runtime[] = "/tmp/orrerix-bench-XXXXXX";
    if (!mkdtemp(runtime)) return false;
    bus.runtime = runtime;
    setenv("GSETTINGS_BACKEND", "memory", 1);  // the reader's switch kept out of the user's settings
    bus.address = output_of({"/usr/bin/dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1"},
                            &bus.daemon);
    return !bus.address.empty();
}

bool start_desktop_buses(DesktopBuses& buses) {
    if (!start_session_bus(buses.accessible) || !start_session_bus(buses.plain)) return false;
    enter(buses.accessible);
    return a11y_call({"org.a11y.Bus.GetAddress"});  // starts the launcher
}

void stop_desktop_buses(DesktopBuses& buses) {
    for (SessionBus* bus : {&buses.accessible, &buses.plain}) {
        if (bus->daemon > 0) kill(bus->daemon, SIGTERM), waitpid(bus->daemon, nullptr, 0);
        std::error_code ignored;
        if (!bus->runtime.empty()) std::filesystem::remove_all(bus->runtime, ignored);
    }
}

// The desktop's three conditions: a session bus without an accessibility
// bus, with one and no screen reader, with a screen reader on.
struct Condition {
    const char* name;
    bool accessibility_bus, reader;
};
const Condition conditions[] = {
    {"no bus", false, false}, {"bus, no reader", true, false}, {"reader on", true, true}};

bool enter(const Condition& c, const DesktopBuses& buses) {
    enter(c.accessibility_bus ? buses.accessible : buses.plain);
    if (!c.accessibility_bus) return true;
    // A reader turns ScreenReaderEnabled on; the launcher then holds
    // IsEnabled on too, so both are turned off for no reader.
    for (const char* name : {"IsEnabled", "ScreenReaderEnabled"})
        if (!a11y_call({"org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", std::string("string:") + name,
                        std::string("variant:boolean:") + (c.reader ? "true" : "false")}))
            return false;
    return true;
}

// The programs in each condition, in rounds with the two yardsticks; the
// table of first paint, last paint and peak memory.
bool measure_conditions(Session& session, const std::vector<std::string>& anchors,
                        const std::vector<std::string>& readers, int rounds, std::string& table) {
    DesktopBuses buses;
    if (!start_desktop_buses(buses)) {  // measured where the buses can run
        stop_desktop_buses(buses);
        table += "Start-up with the accessibility bus not measured: no session bus with the accessibility bus's "
                 "launcher could start (dbus-daemon, dbus-send, at-spi2-core).\n\n";
        return true;
    }
    struct Run {
        std::string program;
        const Condition* condition;
        std::vector<Start> starts;
    };
    std::vector<Run> runs;
    for (const std::string& a : anchors) runs.push_back({a, &conditions[0], {}});
    for (const std::string& p : readers)
        for (const Condition& c : conditions) runs.push_back({p, &c, {}});
    size_t n = runs.size();
    for (int r = 0; r < rounds; ++r) {
        for (size_t i = 0; i < n; ++i) {
            Run& run = runs[(i + size_t(r)) % n];
            Start s;
            if (!enter(*run.condition, buses) || (s = session.run(run.program)).mapped < 0) {
                std::fprintf(stderr, "no window from %s (%s)\n", run.program.c_str(), run.condition->name);
                stop_desktop_buses(buses);
                return false;
            }
            run.starts.push_back(s);
        }
    }
    stop_desktop_buses(buses);

    auto summary = [](const Run& run, double Start::*field) {
        std::vector<double> v;
        for (const Start& s : run.starts) v.push_back(s.*field);
        return summarise(v);
    };
    Summary xft_first = summary(runs[1], &Start::first_paint), xft_painted = summary(runs[1], &Start::painted);
    table += "## Start-up with the accessibility bus\n\n";
    table += "Medians of " + std::to_string(rounds) + " rounds (min-max), order rotated each round. Conditions, each "
             "with a session bus: no accessibility bus; the accessibility bus running with no screen reader; a "
             "screen reader on (org.a11y.Status ScreenReaderEnabled). Ratios are to the minimal Xlib+Xft window of the same "
             "rounds.\n\n";
    table += "| program | condition | exec to first paint, ms | ratio | exec to painted, ms | ratio | peak RSS, MiB "
             "|\n|---|---|---|---|---|---|---|\n";
    for (const Run& run : runs) {
        Summary first = summary(run, &Start::first_paint), painted = summary(run, &Start::painted),
                rss = summary(run, &Start::rss_mib);
        auto ratio = [](const Summary& s, const Summary& to) {
            return format("%.2f (%.2f-%.2f)", s.median / to.median, s.min / to.median, s.max / to.median);
        };
        bool anchor = &run < &runs[anchors.size()];
        table += "| " + base_name(run.program) + " | " + (anchor ? "yardstick" : run.condition->name) + " | " +
                 format("%.1f (%.1f-%.1f)", first.median, first.min, first.max) + " | " + ratio(first, xft_first) +
                 " | " + format("%.1f (%.1f-%.1f)", painted.median, painted.min, painted.max) + " | " +
                 ratio(painted, xft_painted) + " | " + format("%.2f (%.2f-%.2f)", rss.median, rss.min, rss.max) +
                 " |\n";
    }
    table += "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int rounds = 21;
    std::string markdown;
    std::vector<std::string> programs, readers;
    for (int k = 1; k < argc; ++k) {
        std::string a = argv[k];
        if (a == "--rounds" && k + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++k]));
        else if (a == "--markdown" && k + 1 < argc)
            markdown = argv[++k];
        else if (a == "--reader" && k + 1 < argc)
            readers.push_back(absolute(argv[++k]));
        else if (!absolute(a).empty())
            programs.push_back(absolute(a));  // each starts in its own folder
        else {
            std::fprintf(stderr, "%s: no program %s\n", argv[0], a.c_str());
            return 2;
        }
    }
    if (programs.size() < 3) {
        std::fprintf(stderr, "usage: %s [--rounds N] [--markdown FILE] [--reader <program>]... <xlib> <xft> "
                             "<program>...\n", argv[0]);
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
    std::string reader_table;
    bool readers_measured =
        readers.empty() || measure_conditions(session, {programs[0], programs[1]}, readers, rounds, reader_table);
    XCloseDisplay(display);
    stop_xvfb(server);
    if (!readers_measured) return 1;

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
    return report_table(table + reader_table, markdown, argv[0]);
}
