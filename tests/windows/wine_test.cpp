// The Windows executables under Wine, inside Xvfb, in a fresh prefix: each
// dialog program opens with its caption, our driver (driver.cpp) types,
// clicks and reads back as the headless Linux run of the same script does,
// the launcher starts a calculator, the console tool answers through pipes,
// and a downloader fetches from a loopback server.
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "console/horizal_screens.h"
#include "support/headless_run.h"
#include "support/xvfb.h"

namespace {

const std::string kWindowsRoot = std::string(ORRERIX_WINDOWS_BUILD) + "/Orrerix";
const std::string kDriver = std::string(ORRERIX_WINDOWS_BUILD) + "/wine-tests/driver.exe";
const std::string kLoopbackViewer = std::string(ORRERIX_WINDOWS_BUILD) + "/wine-tests/loopback/Orbiview2.exe";
constexpr int kLoopbackPort = ORRERIX_LOOPBACK_PORT;
const char kBootSeconds[] = "180";  // a fresh prefix
const char kRunSeconds[] = "60";    // one program run

bool file_exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One Xvfb display and one Wine prefix for the whole run, removed at the end.
class WineSession : public ::testing::Environment {
public:
    static std::string skip_reason;
    static std::vector<std::string> env;
    static std::string folder;

    void SetUp() override {
        char pattern[] = "/tmp/orrerix-wine-XXXXXX";
        if (!mkdtemp(pattern)) { skip_reason = "no temporary folder"; return; }
        folder = pattern;
        xvfb = start_xvfb(1024, 768);
        if (xvfb.display.empty()) { skip_reason = "Xvfb cannot start"; return; }
        env = {"DISPLAY=" + xvfb.display, "WINEPREFIX=" + folder + "/prefix", "WINEARCH=win64", "WINEDEBUG=-all",
               // No Mono or Gecko prompts, no menu entries or file associations on the host.
               "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d"};
        if (wine({"wineboot", "-i"}, "", "", kBootSeconds).exit_code != 0) {
            skip_reason = "wine cannot start a prefix";
            return;
        }
        // The server and the prefix's services stay up for the whole run
        // instead of starting again for every program; the server is
        // detached from our pipes.
        run_program("/bin/sh", "", env, "", {"-c", "timeout 30 wineserver -p </dev/null >/dev/null 2>&1"});
        // Windows the X server manages itself: without a window manager,
        // managed windows make every program's exit wait about two seconds.
        wine({"reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/d", "N", "/f"});
    }

    void TearDown() override {
        if (!env.empty()) run_program("/usr/bin/timeout", "", env, "", {"30", "wineserver", "-k"});
        stop_xvfb(xvfb);
        if (!folder.empty()) run_program("/bin/rm", "", {}, "", {"-rf", folder});
    }

    // `wine <args>` under a time-out. The outputs go through files, not
    // pipes: the prefix's services, started by whichever call came first,
    // live on with that call's descriptors, and a pipe would never end.
    static ToolRun wine(const std::vector<std::string>& args, const std::string& input = "",
                        const std::string& workdir = "", const char* seconds = kRunSeconds) {
        static int runs = 0;
        std::string base = folder + "/run" + std::to_string(++runs);
        { std::ofstream(base + ".in", std::ios::binary) << input; }
        std::vector<std::string> argv = {"timeout", "-k", "5", seconds, "wine"};
        argv.insert(argv.end(), args.begin(), args.end());
        ToolRun run;
        pid_t pid = fork();
        if (pid == 0) {
            int in = open((base + ".in").c_str(), O_RDONLY);
            int out = open((base + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open((base + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            if (!workdir.empty() && chdir(workdir.c_str()) != 0) _exit(126);
            for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
            std::vector<char*> list;
            for (const std::string& a : argv) list.push_back(const_cast<char*>(a.c_str()));
            list.push_back(nullptr);
            execvp(list[0], list.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.out = file_text(base + ".out");
        run.err = file_text(base + ".err");
        return run;
    }

private:
    XvfbServer xvfb;
};
std::string WineSession::skip_reason;
std::vector<std::string> WineSession::env;
std::string WineSession::folder;

class Wine : public ::testing::Test {
protected:
    void SetUp() override {
        if (!WineSession::skip_reason.empty()) GTEST_SKIP() << WineSession::skip_reason;
        ASSERT_TRUE(file_exists(kDriver)) << kDriver << " is missing: run `make windows` first";
    }
};

// A program of the suite, as the layout names it (relative to Orrerix/).
struct Program {
    const char* path;
};
constexpr Program kDialogPrograms[] = {
    {"Skydeck"},            {"Calculators/Zoomet2"},  {"Calculators/Spanzo2"},   {"Calculators/Ratiox2"},
    {"Calculators/Pupillo2"}, {"Calculators/Skypatch2"}, {"Calculators/Photra2"}, {"Calculators/Twinnar2"},
    {"Calculators/Resolva2"}, {"Calculators/Cratex2"},  {"Calculators/Lumvex2"},   {"Calculators/Dimrin2"},
    {"Calculators/Kalendo2"}, {"Calculators/Orbitra2"}, {"Calculators/Wandrel"},   {"Calculators/Moon"},
    {"Calculators/Orbiview2"}, {"Calculators/Coronet2"}, {"Calculators/Ovalcast2"},
};

std::string windows_path(const std::string& relative) {
    std::string path = relative + ".exe";
    for (char& c : path)
        if (c == '/') c = '\\';
    return path;
}

// The headless transcript in the form the driver prints: without `end`
// lines, template numbers and message box types, which a program's windows
// do not show.
std::vector<std::string> comparable(const std::string& transcript) {
    std::vector<std::string> out;
    for (const std::string& line : lines_of(transcript)) {
        if (line.rfind("end ", 0) == 0) continue;
        if (line.rfind("dialog ", 0) == 0) {
            out.push_back("dialog " + line.substr(line.find('"')));
        } else if (line.rfind("message ", 0) == 0) {
            out.push_back(line.substr(0, line.rfind('"') + 1));
        } else {
            out.push_back(line);
        }
    }
    return out;
}

// The caption of the first dialog of a headless transcript.
std::string first_caption(const std::vector<std::string>& lines) {
    if (lines.empty() || lines[0].rfind("dialog \"", 0) != 0) return "";
    std::string quoted = lines[0].substr(7);
    return quoted.substr(1, quoted.size() - 2);
}

// Runs `script` on the headless Linux build and, through the driver, on the
// Windows build under Wine, and expects the same transcript.
void expect_same_run(const std::string& program, const std::string& script) {
    std::string linux_program = tool_path(program);
    if (!file_exists(linux_program)) {
        std::printf("note: %s is not in the tree yet\n", program.c_str());
        return;
    }
    ASSERT_TRUE(file_exists(kWindowsRoot + "/" + program + ".exe")) << program << ".exe: run `make windows`";
    std::vector<std::string> want = comparable(run_program(linux_program, script).out);
    std::string caption = first_caption(want);
    ASSERT_FALSE(caption.empty()) << program;
    ToolRun got = WineSession::wine({kDriver, windows_path(program), caption}, script, kWindowsRoot);
    EXPECT_EQ(lines_of(got.out), want) << program << " with\n" << script << got.err;
}

TEST_F(Wine, EveryDialogProgramOpensWithItsCaptionAndClosesWithZero) {
    for (const Program& p : kDialogPrograms) expect_same_run(p.path, "");
}

// The computing programs, their nested dialogs and their messages, on inputs
// that reach the number reading, the rounding and the non-finite results.
struct ComparedRun {
    const char* program;
    const char* script;
};
constexpr ComparedRun kComparedRuns[] = {
    {"Calculators/Zoomet2",
     "type 102 1000\ntype 103 25\nclick 106\ntext 104\n"
     "type 102   12abc\ntype 103 1e3\nclick 106\ntext 104\n"
     "type 102 5\ntype 103 0\nclick 106\ntext 104\n"
     "type 102 -7.5\ntype 103 3d0\nclick 106\ntext 104\n"},
    {"Calculators/Kalendo2",
     "type 101 21\ntype 102 6\ntype 103 2010\nclick 107\ntext 105\ntext 104\ntext 108\n"
     "type 101 0\ntype 102 0\ntype 103 -4712.5\nclick 107\ntext 105\ntext 104\ntext 108\n"},
    {"Calculators/Orbitra2",
     "click 107\ntype 108 1\ntype 109 1.989e30\nclick 114\n"
     "text 110\ntext 111\ntext 112\ntext 113\n"
     "type 108 0\nclick 114\ntext 110\ntext 113\nclick 104\n"
     "click 106\nclick 115\nclick 105\n"},
    {"Calculators/Wandrel",
     "click 113\ntext 126\ntype 101 21\ntype 102 6\ntype 103 2010\ntype 106 12\ntype 107 30\ntype 108 15\n"
     "click 105\ntext 116\ntext 117\ntext 118\ntext 119\ntext 120\ntext 121\ntext 122\ntext 124\ntext 123\n"
     "text 125\n"
     "click 109\ntype 103 1950\nclick 105\ntext 116\ntext 117\ntext 118\ntext 119\ntext 120\ntext 121\n"
     "text 122\ntext 124\ntext 123\ntext 125\n"},
    {"Calculators/Moon",
     "type 1010 2010\ntype 1011 6\ntype 1012 21\ntype 1013 12\ntype 1021 30\ntype 1015 15\nclick 1016\n"
     "text 1018\ntext 1020\ntext 1023\ntext 1025\ntext 1032\ntext 1030\ntext 1031\ntext 1033\n"
     "type 1010 1999\ntype 1011 12\ntype 1012 31\ntype 1013 0\ntype 1021 0\ntype 1015 0\nclick 1016\n"
     "text 1018\ntext 1020\ntext 1023\ntext 1025\ntext 1032\ntext 1030\ntext 1031\ntext 1033\n"},
};

TEST_F(Wine, ProgramsComputeWhatTheLinuxBuildComputes) {
    for (const ComparedRun& r : kComparedRuns) expect_same_run(r.program, r.script);
}

TEST_F(Wine, LauncherButtonStartsTheMagnificationTool) {
    ToolRun got = WineSession::wine({kDriver, "Skydeck.exe", "Orrerix V2"}, "click 101\nawait Magnification\n",
                                    kWindowsRoot);
    std::vector<std::string> want = {"dialog \"Orrerix V2\"", "window \"Magnification\"", "exit 0"};
    EXPECT_EQ(lines_of(got.out), want) << got.err;
}

TEST_F(Wine, ConsoleToolPrintsTheWorkedExampleThroughPipes) {
    std::string input = answer_lines(worked_answers) + "n\nq\n";
    ToolRun got = WineSession::wine({"Calculators\\Horizal2.exe"}, input, kWindowsRoot);
    // The Windows run writes its lines with CR LF.
    std::string out;
    for (char c : got.out)
        if (c != '\r') out += c;
    EXPECT_EQ(out, pass_text(worked_report));
    EXPECT_EQ(out, run_program(tool_path("Calculators/Horizal2"), input).out);
    EXPECT_EQ(got.exit_code, 0);
}

// An HTTP server on the loopback port that answers every request with
// `body`, and keeps the request lines it saw.
class LoopbackServer {
public:
    explicit LoopbackServer(std::string body) : body_(std::move(body)) {
        socket_ = socket(AF_INET, SOCK_STREAM, 0);
        int yes = 1;
        setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(kLoopbackPort);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        listening_ = bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                     listen(socket_, 4) == 0;
        if (listening_) thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        close(socket_);
    }
    bool listening() const { return listening_; }
    std::vector<std::string> request_lines() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return requests_;
    }

private:
    void serve() {
        while (!stop_) {
            pollfd p{socket_, POLLIN, 0};
            if (poll(&p, 1, 100) <= 0) continue;
            int client = accept(socket_, nullptr, nullptr);
            if (client < 0) continue;
            std::string request;
            char buffer[4096];
            pollfd c{client, POLLIN, 0};
            while (request.find("\r\n\r\n") == std::string::npos && poll(&c, 1, 5000) > 0) {
                ssize_t n = read(client, buffer, sizeof buffer);
                if (n <= 0) break;
                request.append(buffer, size_t(n));
            }
            requests_.push_back(request.substr(0, request.find("\r\n")));
            std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: image/bmp\r\nContent-Length: " +
                                std::to_string(body_.size()) + "\r\nConnection: close\r\n\r\n" + body_;
            for (size_t sent = 0; sent < reply.size();) {
                ssize_t n = write(client, reply.data() + sent, reply.size() - sent);
                if (n <= 0) break;
                sent += size_t(n);
            }
            close(client);
        }
    }

    std::string body_;
    int socket_ = -1;
    bool listening_ = false;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    std::vector<std::string> requests_;
};

TEST_F(Wine, DownloaderStoresTheServersBytesInTheWorkingFolder) {
    ASSERT_TRUE(file_exists(kLoopbackViewer)) << kLoopbackViewer << ": run `make windows`";
    // Bytes a text-mode or decoding step would change.
    const std::string body("BM\0\r\n\x1a\xff\xd8 image\n", 14);
    LoopbackServer server(body);
    ASSERT_TRUE(server.listening()) << "loopback port " << kLoopbackPort << " is taken";
    std::string workdir = WineSession::folder + "/downloads";
    ASSERT_EQ(mkdir(workdir.c_str(), 0755), 0);

    std::string viewer = "Z:" + kLoopbackViewer;
    for (char& c : viewer)
        if (c == '/') c = '\\';
    ToolRun got = WineSession::wine({kDriver, viewer, "Satellite viewer"}, "type 103 25544\nclick 104\n", workdir);

    std::vector<std::string> want = {"dialog \"Satellite viewer\"", "exit 0"};
    EXPECT_EQ(lines_of(got.out), want) << got.err;
    EXPECT_EQ(file_text(workdir + "/latestsat.bmp"), body);
    std::vector<std::string> requests = {
        "GET /orbitdisplay.aspx?icon=default&width=1000&height=500&mode=M&satid=25544 HTTP/1.1"};
    EXPECT_EQ(server.request_lines(), requests);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new WineSession);
    return RUN_ALL_TESTS();
}
