// The Windows downloaders under Wine, inside Xvfb, in a fresh prefix, against
// a loopback HTTP server on a port chosen at run time: for each program the
// failure table, checking the message box as the program shows it, the
// bytes of the file and that nothing else is left in the folder.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "downloaders/loopback_server.h"
#include "downloaders/private_network.h"
#include "downloaders/test_certificates.h"
#include "support/headless_run.h"
#include "support/xvfb.h"

namespace {

using Lines = std::vector<std::string>;

const std::string driver_exe = std::string(ORRERIX_WINDOWS_BUILD) + "/wine-tests/driver.exe";
const std::string routed_dir = std::string(ORRERIX_WINDOWS_BUILD) + "/wine-tests/routed";
const std::string shipped_dir = std::string(ORRERIX_WINDOWS_BUILD) + "/Orrerix/Calculators";
const char boot_seconds[] = "180";  // a fresh prefix
const char run_seconds[] = "60";    // one program run

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::set<std::string> files_in(const std::string& dir) {
    std::set<std::string> names;
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

// One Xvfb display and one Wine prefix for the whole run, removed at the end.
class WineSession : public ::testing::Environment {
public:
    static std::string skip_reason;
    static std::vector<std::string> env;
    static std::string folder;

    void SetUp() override {
        char pattern[] = "/tmp/orrerix-wine-downloads-XXXXXX";
        if (!mkdtemp(pattern)) {
            skip_reason = "no temporary folder";
            return;
        }
        folder = pattern;
        xvfb_ = start_xvfb(1024, 768);
        if (xvfb_.display.empty()) {
            skip_reason = "Xvfb cannot start";
            return;
        }
        env = {"DISPLAY=" + xvfb_.display, "WINEPREFIX=" + folder + "/prefix", "WINEARCH=win64", "WINEDEBUG=-all",
               "WINEDLLOVERRIDES=mscoree,mshtml=;winemenubuilder.exe=d"};
        if (wine({"wineboot", "-i"}, {}, "", "", boot_seconds).exit_code != 0) {
            skip_reason = "wine cannot start a prefix";
            return;
        }
        // The server stays up for the whole run, detached from our pipes.
        run_program("/bin/sh", "", env, "", {"-c", "timeout 30 wineserver -p </dev/null >/dev/null 2>&1"});
        wine({"reg", "add", "HKCU\\Software\\Wine\\X11 Driver", "/v", "Managed", "/d", "N", "/f"}, {});
    }

    void TearDown() override {
        stop_server();
        stop_xvfb(xvfb_);
        if (!folder.empty()) run_program("/bin/rm", "", {}, "", {"-rf", folder});
    }

    // `wine <args>` in `workdir` with `extra` environment entries and `input`
    // on its standard input, under a time-out. Input and outputs go through
    // files: the prefix's services live on with the first call's
    // descriptors, and a pipe would never end.
    static ToolRun wine(const std::vector<std::string>& args, const std::vector<std::string>& extra,
                        const std::string& input = "", const std::string& workdir = "",
                        const char* seconds = run_seconds) {
        static std::atomic<int> runs{0};
        std::string base = folder + "/run" + std::to_string(++runs);
        { std::ofstream(base + ".in", std::ios::binary) << input; }
        std::vector<std::string> argv = {"timeout", "-k", "5", seconds, "wine"};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> environment = env;
        environment.insert(environment.end(), extra.begin(), extra.end());
        pid_t pid = fork();
        if (pid == 0) {
            int in = open((base + ".in").c_str(), O_RDONLY);
            int out = open((base + ".out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int err = open((base + ".err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(in, 0);
            dup2(out, 1);
            dup2(err, 2);
            if (!workdir.empty() && chdir(workdir.c_str()) != 0) _exit(126);
            for (std::string& e : environment) putenv(&e[0]);
            std::vector<char*> list;
            for (const std::string& a : argv) list.push_back(const_cast<char*>(a.c_str()));
            list.push_back(nullptr);
            execvp(list[0], list.data());
            _exit(127);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        ToolRun run;
        run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        run.out = file_text(base + ".out");
        run.err = file_text(base + ".err");
        return run;
    }

    // Ends the prefix's Wine server and everything in it; the next `wine`
    // starts a new one, in the network namespace of its caller (the server
    // owns every socket of the prefix's programs).
    static void stop_server() {
        if (!env.empty()) run_program("/usr/bin/timeout", "", env, "", {"30", "wineserver", "-k"});
    }

    static ToolRun drive(const std::string& program, const std::string& caption, const std::string& script,
                         const std::vector<std::string>& extra, const std::string& workdir) {
        return wine({driver_exe, windows_path(program), caption}, extra, script, workdir);
    }

    static std::string windows_path(const std::string& unix_path) {
        std::string path = "Z:" + unix_path;
        for (char& c : path)
            if (c == '/') c = '\\';
        return path;
    }

private:
    XvfbServer xvfb_;
};
std::string WineSession::skip_reason;
std::vector<std::string> WineSession::env;
std::string WineSession::folder;

struct Downloader {
    const char* program;
    const char* caption;
    const char* script;
    const char* target;  // what the server sees
    const char* file;
};
const Downloader downloaders[] = {
    {"Orbiview2", "Satellite viewer", "type 103 25544\nclick 104\n",
     "/orbitdisplay.aspx?icon=default&width=1000&height=500&mode=M&satid=25544", "latestsat.bmp"},
    {"Coronet2", "Latest solar images", "click 102\n", "/data/realtime/hmi_igr/1024/latest.jpg", "latestsunwl.bmp"},
    {"Ovalcast2", "Latest auroral ovals", "click 102\n", "/pmap/gif/pmapN.gif", "auroranorth.bmp"},
};

// The driver's lines without the progress window, which a fast download
// hides before the driver looks.
Lines without_progress(const std::string& out) {
    Lines lines;
    for (const std::string& line : lines_of(out))
        if (line != "dialog \"Downloading...\"") lines.push_back(line);
    return lines;
}

TEST(WineDownloads, EachDownloaderKeepsTheRulesOfItsFailureTable) {
    if (!WineSession::skip_reason.empty()) GTEST_SKIP() << WineSession::skip_reason;
    ASSERT_EQ(access(driver_exe.c_str(), F_OK), 0) << driver_exe << " is missing: run `make windows` first";
    const std::string image("GIF89a\0\x01\xff\r\n\x1a image", 18);
    const std::string earlier = "the last good image";
    struct Case {
        const char* name;
        std::vector<CannedReply> replies;  // none: connection refused
        const char* reason;                // "" for the image
        const char* limits = "ORRERIX_TEST_DOWNLOAD_TIME_DIVISOR=1";
    };
    const std::vector<Case> cases = {
        {"200", {ok(image)}, ""},
        {"404", {status(404, "<html>Not found</html>")}, "HTTP 404"},
        {"cut off", {cut_off("GIF89a part", 100000)}, "the transfer was cut off"},
        {"refused", {}, "no connection to the server"},
        {"204", {status(204, "")}, "the server sent no image"},
        {"redirect to http", {redirect(302, "http://soho.nascom.nasa.gov/hop5")},
         "a redirect to plain http was refused"},
        {"too many redirects", {redirect(302, "/hop1")}, "too many redirects"},
        // Stall window 1 s: a byte every 20 ms is far too slow.
        {"dripping", {then(cut_off("GIF89a", 100000), AfterReply::drip)}, "timed out",
         "ORRERIX_TEST_DOWNLOAD_TIME_DIVISOR=60"},
        {"silent", {then(raw_reply("HTTP/1.1 200 OK\r\n"), AfterReply::hold)}, "timed out",
         "ORRERIX_TEST_DOWNLOAD_TIME_DIVISOR=60"},
    };
    for (const Downloader& d : downloaders) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(d.program) + ", " + c.name);
            LoopbackServer server;
            server.reply(d.target, c.replies);
            for (int k = 1; k <= 5; ++k)
                server.reply("/hop" + std::to_string(k), {redirect(302, "/hop" + std::to_string(k + 1))});
            server.reply("/hop6", {ok("too far")});
            std::string base = c.replies.empty() ? "http://127.0.0.1:" + std::to_string(refused_port())
                                                 : server.base_url();
            std::string dir = WineSession::folder + "/" + d.program + "-" + std::to_string(&c - &cases[0]);
            ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
            std::ofstream(dir + "/" + d.file, std::ios::binary) << earlier;

            ToolRun run = WineSession::drive(routed_dir + "/" + d.program + ".exe", d.caption, d.script,
                                             {"ORRERIX_LOOPBACK_URL=" + base, c.limits}, dir);
            Lines want = {"dialog \"" + std::string(d.caption) + "\""};
            if (*c.reason) want.push_back("message \"Error\" \"Download failed: " + std::string(c.reason) + "\"");
            want.push_back("exit 0");
            EXPECT_EQ(without_progress(run.out), want) << run.err;
            EXPECT_EQ(files_in(dir), std::set<std::string>{d.file});
            EXPECT_EQ(file_text(dir + "/" + d.file), *c.reason ? earlier : image);
        }
    }
}

// The folder of one case, with the earlier file of downloader `d` in it.
std::string case_folder(const Downloader& d, const std::string& name) {
    std::string dir = WineSession::folder + "/" + name;
    if (mkdir(dir.c_str(), 0755) != 0) return "";
    std::ofstream(dir + "/" + d.file, std::ios::binary) << "the last good image";
    return dir;
}

Lines failed(const Downloader& d, const std::string& reason) {
    return {"dialog \"" + std::string(d.caption) + "\"", "message \"Error\" \"Download failed: " + reason + "\"",
            "exit 0"};
}

const char* const untrusted = "the server's certificate is not trusted";
const char* const no_secure_connection = "no secure connection to the server";
// Wine's WinHTTP reports a certificate it turns down as a failed handshake
// (a channel error, with no secure-failure notice), Windows as untrusted:
// either shows the certificate refused.
const std::vector<std::string> refused_certificate = {untrusted, no_secure_connection};

// The lines of a download that failed for one of `reasons`: the one the
// program gave when it is among them, else the first.
Lines failed_for_one_of(const Downloader& d, const std::vector<std::string>& reasons, const Lines& got) {
    for (const std::string& reason : reasons)
        if (got == failed(d, reason)) return got;
    return failed(d, reasons[0]);
}

TEST(WineDownloads, HttpsThatIsNotTrustedOrNotTlsReplacesNothing) {
    if (!WineSession::skip_reason.empty()) GTEST_SKIP() << WineSession::skip_reason;
    TestCertificates certificates;
    ASSERT_EQ(certificates.failure(), "");
    const Downloader& d = downloaders[2];
    struct Case {
        const char* name;
        ServerSetup server;
        std::vector<std::string> reasons;
    };
    const Case cases[] = {
        {"self-signed", certificates.https("self-signed"), refused_certificate},
        {"plain-http", ServerSetup{}, {no_secure_connection}},
        {"hang-up", ServerSetup{Transport::hang_up, "", "", 0}, {no_secure_connection}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server(c.server);
        ASSERT_TRUE(server.listening());
        server.reply(d.target, {ok("GIF89a from a server nobody can vouch for")});
        std::string dir = case_folder(d, c.name);
        ASSERT_NE(dir, "");
        ToolRun run = WineSession::drive(routed_dir + "/" + d.program + ".exe", d.caption, d.script,
                                         {"ORRERIX_LOOPBACK_URL=https://127.0.0.1:" + std::to_string(server.port())},
                                         dir);
        Lines got = without_progress(run.out);
        EXPECT_EQ(got, failed_for_one_of(d, c.reasons, got)) << run.err;
        EXPECT_TRUE(server.requests().empty());
        EXPECT_EQ(files_in(dir), std::set<std::string>{d.file});
        EXPECT_EQ(file_text(dir + "/" + d.file), "the last good image");
    }
}

// The shipped program, unrouted: the service's real name resolves to the
// loopback interface and the test CA is the whole system trust store (Wine
// reads the system's), in a network and a file-system view of the test's own.
TEST(WineDownloads, AtTheRealHostNameOnlyACertificateTrustedForThatNameServes) {
    if (!WineSession::skip_reason.empty()) GTEST_SKIP() << WineSession::skip_reason;
    TestCertificates certificates;
    ASSERT_EQ(certificates.failure(), "");
    const Downloader& d = downloaders[2];
    std::string etc = WineSession::folder + "/etc";
    ASSERT_EQ(mkdir(etc.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((etc + "/certs").c_str(), 0755), 0);
    std::ofstream(etc + "/certs/ca-certificates.crt") << file_text(certificates.ca_file());
    std::ofstream(etc + "/hosts") << "127.0.0.1 localhost www.swpc.noaa.gov\n";
    const std::string image("GIF89a\0\x01 the northern oval", 27);
    WineSession::stop_server();
    IsolatedRun isolated = run_in_private_network(
        {{etc + "/certs", "/etc/ssl/certs"}, {etc + "/hosts", "/etc/hosts"}}, [&] {
            struct StopServer {
                ~StopServer() { WineSession::stop_server(); }
            } stop_at_end;
            struct Case {
                const char* certificate;
                bool trusted;
            };
            const Case cases[] = {{"trusted", true}, {"wrong-name", false}};
            for (const Case& c : cases) {
                SCOPED_TRACE(c.certificate);
                LoopbackServer server(certificates.https(c.certificate, 443));
                EXPECT_TRUE(server.listening());
                server.reply(d.target, {ok(image)});
                std::string dir = case_folder(d, std::string("real-name-") + c.certificate);
                ToolRun run = WineSession::drive(shipped_dir + "/" + d.program + ".exe", d.caption, d.script,
                                                 {"https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}, dir);
                EXPECT_EQ(files_in(dir), std::set<std::string>{d.file});
                Lines got = without_progress(run.out);
                if (!c.trusted) {
                    EXPECT_EQ(got, failed_for_one_of(d, refused_certificate, got)) << run.err;
                    EXPECT_TRUE(server.requests().empty());
                    EXPECT_EQ(file_text(dir + "/" + d.file), "the last good image");
                } else {
                    EXPECT_EQ(got, (Lines{"dialog \"" + std::string(d.caption) + "\"", "exit 0"})) << run.err;
                    EXPECT_EQ(server.requests(), Lines{d.target});
                    // The name asked for in the handshake and in the request.
                    EXPECT_EQ(server.server_names(), Lines{"www.swpc.noaa.gov"});
                    EXPECT_EQ(server.host_headers(), Lines{"www.swpc.noaa.gov"});
                    EXPECT_EQ(file_text(dir + "/" + d.file), image);
                }
            }
            return !::testing::Test::HasFailure();
        });
    if (!isolated.not_isolated.empty())
        GTEST_SKIP() << "no private network here (" << isolated.not_isolated
                     << "): the trusted https download is not tested";
    EXPECT_TRUE(isolated.passed) << "the isolated run's failures are listed above";
}

TEST(WineDownloads, EndedMidTransferTheToolLeavesOnlyTheEarlierFile) {
    if (!WineSession::skip_reason.empty()) GTEST_SKIP() << WineSession::skip_reason;
    const Downloader& d = downloaders[2];
    LoopbackServer server;
    server.reply(d.target, {then(cut_off("GIF89a half a map", 100000), AfterReply::hold)});
    std::string dir = WineSession::folder + "/ended";
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    std::ofstream(dir + "/" + d.file, std::ios::binary) << "the last good image";

    std::thread driver([&] {
        WineSession::drive(routed_dir + "/" + d.program + ".exe", d.caption, d.script,
                           {"ORRERIX_LOOPBACK_URL=" + server.base_url()}, dir);
    });
    bool mid_transfer = server.wait_for_open_transfer(60);
    EXPECT_TRUE(mid_transfer);
    // The image's first bytes are on their way into the temporary file.
    if (mid_transfer) {
        EXPECT_EQ(files_in(dir).size(), 2u);
    }
    WineSession::wine({"taskkill", "/f", "/im", std::string(d.program) + ".exe"}, {});
    driver.join();
    EXPECT_EQ(files_in(dir), std::set<std::string>{d.file});
    EXPECT_EQ(file_text(dir + "/" + d.file), "the last good image");
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new WineSession);
    return RUN_ALL_TESTS();
}
