#include "wine_session.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "support/xvfb.h"

namespace wine {
namespace {

const std::string windows_build = ORRERIX_WINDOWS_BUILD;
const std::string session = ORRERIX_WINE_SESSION;
const std::string prefix = session + "/prefix";
const std::string display_file = session + "/display";
const std::string xvfb_pid_file = session + "/xvfb.pid";
const std::string ready_file = session + "/ready";

// Safety nets only: a fresh prefix, and one program's run (the driver's own
// waits end sooner).
const char boot_seconds[] = "600";
const char run_seconds[] = "240";
const char probe_seconds[] = "120";  // one start of the program that shows the prefix ready

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string first_line(const std::string& path) {
    std::string text = file_text(path);
    return text.substr(0, text.find('\n'));
}

std::vector<std::string> session_env() {
    return {"DISPLAY=" + first_line(display_file), "WINEPREFIX=" + prefix, "WINEARCH=win64", "WINEDEBUG=-all",
            // No Mono or Gecko prompts, no menu entries or file associations on the host.
            "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d"};
}

// This process's environment with `env` (NAME=value) put over it.
std::vector<std::string> environment_with(const std::vector<std::string>& env) {
    std::vector<std::string> all;
    for (char** e = environ; *e; ++e) all.push_back(*e);
    for (const std::string& e : env) {
        std::string name = e.substr(0, e.find('=') + 1);
        for (auto it = all.begin(); it != all.end();)
            it = it->compare(0, name.size(), name) == 0 ? all.erase(it) : it + 1;
        all.push_back(e);
    }
    return all;
}

std::vector<char*> pointers_to(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(&s[0]);
    out.push_back(nullptr);
    return out;
}

// `command` under a time-out with `env` added. The outputs go through
// files, not pipes: the wineserver and the prefix's services, started by
// whichever call came first, live on with that call's descriptors, and a
// pipe would never end. The child only opens, changes folder and execs:
// the tests fork while their loopback servers' threads run, and the
// arguments and environment are built before.
ToolRun run_command(std::vector<std::string> command, const std::string& input, const std::string& workdir,
                    const std::vector<std::string>& env, const char* seconds) {
    ToolRun run;
    std::string base = fresh_folder();
    std::string in_path = base + "/in", out_path = base + "/out", err_path = base + "/err";
    if (!(std::ofstream(in_path, std::ios::binary) << input)) {
        run.err = "cannot write " + in_path;
        return run;
    }
    command.insert(command.begin(), {"timeout", "-k", "10", seconds});
    std::vector<char*> argv = pointers_to(command);
    std::vector<std::string> environment = environment_with(env);
    std::vector<char*> envp = pointers_to(environment);
    pid_t pid = fork();
    if (pid == 0) {
        int in = open(in_path.c_str(), O_RDONLY);
        int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        // Never the test's own outputs: what the program prints is the verdict.
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(125);
        if (!workdir.empty() && chdir(workdir.c_str()) != 0) _exit(126);
        execvpe(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = file_text(out_path);
    run.err = file_text(err_path);
    // timeout's own codes: say so, or a hung start reads as a program that
    // printed nothing.
    if (run.exit_code == 124 || run.exit_code == 137)
        run.err += "\n(" + command[4] + " ran longer than " + seconds + " s and was ended)\n";
    else if (run.exit_code >= 125 && run.exit_code <= 127)
        run.err += "\n(" + command[4] + " could not be started, code " + std::to_string(run.exit_code) + ")\n";
    run_program("/bin/rm", "", {}, "", {"-rf", base});
    return run;
}

// A dialog program of the suite started through the driver, shown and
// closed in the prefix `env` names. The first programs of a cold prefix
// start its services and desktop, and one may fail or stall meanwhile: the
// prefix is ready once one has answered.
bool program_answers(const std::vector<std::string>& env, std::string& reason) {
    const std::string want = "dialog \"Magnification\"\nexit 0\n";
    constexpr int attempts = 3;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        ToolRun probe = run_command({"wine", driver(), windows_path(windows_root() + "/Calculators/Zoomet2.exe"),
                                     "Magnification"},
                                    "", "", env, probe_seconds);
        if (probe.exit_code == 0 && probe.out == want) return true;
        reason = "no program answers in the prefix after " + std::to_string(attempt) + " starts; the last printed \"" +
                 probe.out + "\", exit code " + std::to_string(probe.exit_code) + ": " + probe.err;
    }
    return false;
}

}  // namespace

std::string windows_root() { return windows_build + "/Orrerix"; }
std::string driver() { return windows_build + "/wine-tests/driver.exe"; }
std::string test_program(const std::string& relative) { return windows_build + "/wine-tests/" + relative; }

bool session_ready(std::string& reason) {
    if (access(ready_file.c_str(), F_OK) != 0) {
        reason = "no Wine session in " + session + " (the ctest fixture wine_prefix makes it)";
        return false;
    }
    return true;
}

bool make_session(std::string& reason) {
    remove_session();
    if (run_program("/bin/mkdir", "", {}, "", {"-p", prefix, session + "/runs"}).exit_code != 0) {
        reason = "cannot make " + prefix;
        return false;
    }
    XvfbServer xvfb = start_xvfb(1024, 768, true);
    if (xvfb.display.empty()) {
        reason = "Xvfb cannot start";
        return false;
    }
    std::ofstream(xvfb_pid_file) << xvfb.pid << "\n";
    std::ofstream(display_file) << xvfb.display << "\n";
    std::vector<std::string> env = session_env();
    // The server first, persistent: every later program of every test joins
    // it, and the prefix's services stay up until the fixture removes it.
    ToolRun server = run_command({"wineserver", "-p"}, "", "", env, run_seconds);
    if (server.exit_code != 0) {
        reason = "wineserver cannot start: " + server.err;
        return false;
    }
    if (!boot_prefix({}, reason)) return false;
    std::ofstream(ready_file) << "ready\n";
    return true;
}

bool boot_prefix(const std::vector<std::string>& env, std::string& reason) {
    std::vector<std::string> all = session_env();
    all.insert(all.end(), env.begin(), env.end());
    ToolRun boot = run_command({"wine", "wineboot", "-i"}, "", "", all, boot_seconds);
    if (boot.exit_code != 0) {
        reason = "wine cannot make a prefix: " + boot.err;
        return false;
    }
    // Windows the X server manages itself: without a window manager,
    // managed windows make every program's exit wait about two seconds.
    ToolRun managed =
        run({"reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/d", "N", "/f"}, "", "", env);
    if (managed.exit_code != 0) {
        reason = "cannot set the X11 driver's options: " + managed.err;
        return false;
    }
    return program_answers(all, reason);
}

void remove_session() {
    if (access(prefix.c_str(), F_OK) == 0)
        run_command({"wineserver", "-k"}, "", "", {"WINEPREFIX=" + prefix}, run_seconds);
    std::string pid = first_line(xvfb_pid_file);
    if (!pid.empty()) {
        XvfbServer xvfb;
        xvfb.pid = std::atoi(pid.c_str());
        stop_xvfb(xvfb);
    }
    run_program("/bin/rm", "", {}, "", {"-rf", session});
}

ToolRun run(const std::vector<std::string>& args, const std::string& input, const std::string& workdir,
            const std::vector<std::string>& env) {
    std::vector<std::string> command = {"wine"};
    command.insert(command.end(), args.begin(), args.end());
    std::vector<std::string> all = session_env();
    all.insert(all.end(), env.begin(), env.end());
    return run_command(command, input, workdir, all, run_seconds);
}

std::string windows_path(const std::string& path) {
    std::string out = path[0] == '/' ? "Z:" + path : path;
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

void stop_server(const std::vector<std::string>& env) {
    std::vector<std::string> all = session_env();
    all.insert(all.end(), env.begin(), env.end());
    run_command({"wineserver", "-k"}, "", "", all, run_seconds);
}

std::string fresh_folder() {
    std::string pattern = session + "/runs/XXXXXX";
    if (!mkdtemp(&pattern[0])) return session + "/runs";
    return pattern;
}

}  // namespace wine
