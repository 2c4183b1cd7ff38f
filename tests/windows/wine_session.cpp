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

// `command` under a time-out with `env` added. The outputs go through
// files, not pipes: the wineserver and the prefix's services, started by
// whichever call came first, live on with that call's descriptors, and a
// pipe would never end.
ToolRun run_command(std::vector<std::string> command, const std::string& input, const std::string& workdir,
                    const std::vector<std::string>& env, const char* seconds) {
    std::string base = fresh_folder();
    { std::ofstream(base + "/in", std::ios::binary) << input; }
    command.insert(command.begin(), {"timeout", "-k", "10", seconds});
    pid_t pid = fork();
    if (pid == 0) {
        int in = open((base + "/in").c_str(), O_RDONLY);
        int out = open((base + "/out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int err = open((base + "/err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        if (!workdir.empty() && chdir(workdir.c_str()) != 0) _exit(126);
        for (const std::string& e : env) {
            size_t eq = e.find('=');
            setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        std::vector<char*> argv;
        for (std::string& a : command) argv.push_back(&a[0]);
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ToolRun run;
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.out = file_text(base + "/out");
    run.err = file_text(base + "/err");
    run_program("/bin/rm", "", {}, "", {"-rf", base});
    return run;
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
    ToolRun boot = run_command({"wine", "wineboot", "-i"}, "", "", env, boot_seconds);
    if (boot.exit_code != 0) {
        reason = "wine cannot make a prefix: " + boot.err;
        return false;
    }
    // Windows the X server manages itself: without a window manager,
    // managed windows make every program's exit wait about two seconds.
    ToolRun managed = run({"reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/d", "N", "/f"});
    if (managed.exit_code != 0) {
        reason = "cannot set the X11 driver's options: " + managed.err;
        return false;
    }
    std::ofstream(ready_file) << "ready\n";
    return true;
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
