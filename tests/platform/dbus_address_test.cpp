// Which bus addresses the suite's D-Bus client takes: a unix socket that
// exists, the first entry alone, never a transport that would launch or
// reach anything else; and the one-entry address it hands on reads back as
// the same socket, whatever the path holds.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/posix/dbus_client.h"

using platform::dbus::SocketAddress;

namespace {

// A listening socket at `path`, closed and removed at the end.
struct ListeningSocket {
    int fd = -1;
    std::string path;
    explicit ListeningSocket(const std::string& p) : path(p) {
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, p.c_str(), sizeof a.sun_path - 1);
        fd = socket(AF_UNIX, SOCK_STREAM, 0);
        if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 1) != 0) path.clear();
    }
    ~ListeningSocket() {
        close(fd);
        if (!path.empty()) unlink(path.c_str());
    }
};

struct Folder {
    std::string path;
    Folder() {
        char name[] = "/tmp/orrerix-dbus-XXXXXX";
        path = mkdtemp(name);
    }
    ~Folder() { std::filesystem::remove_all(path); }
};

TEST(DbusAddress, OnlyAnExistingUnixSocketIsTakenAndOnlyTheFirstEntry) {
    Folder folder;
    ListeningSocket bus(folder.path + "/bus");
    ASSERT_FALSE(bus.path.empty());
    std::ofstream(folder.path + "/file") << "not a socket";
    const std::string at = bus.path;
    struct Case {
        std::string address;
        bool taken;
        std::string path;
        bool abstract;
    };
    const Case cases[] = {
        {"unix:path=" + at, true, at, false},
        {"unix:path=" + at + ",guid=0123456789abcdef", true, at, false},
        {"unix:path=" + at + ";autolaunch:", true, at, false},
        {"unix:abstract=/tmp/dbus-abstract", true, "/tmp/dbus-abstract", true},
        {"autolaunch:", false, "", false},
        {"autolaunch:;unix:path=" + at, false, "", false},
        {"tcp:host=127.0.0.1,port=1", false, "", false},
        {"unix:tmpdir=/tmp", false, "", false},
        {"unix:path=" + folder.path + "/none", false, "", false},
        {"unix:path=" + folder.path + "/file", false, "", false},
        {"unix:path=" + folder.path + "/" + std::string(200, 'x'), false, "", false},
        {"", false, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        SocketAddress s;
        EXPECT_EQ(platform::dbus::unix_socket_of(c.address, s), c.taken);
        if (!c.taken) continue;
        EXPECT_EQ(s.path, c.path);
        EXPECT_EQ(s.abstract, c.abstract);
    }
}

TEST(DbusAddress, TheAddressHandedOnReadsBackAsTheSameSocket) {
    // Delimiters of addresses and their escape in the path itself.
    Folder folder;
    std::string odd = folder.path + "/a b,c;d=e%f'g";
    ASSERT_TRUE(std::filesystem::create_directory(odd));
    ListeningSocket bus(odd + "/bus");
    ASSERT_FALSE(bus.path.empty());
    for (const SocketAddress& s : {SocketAddress{bus.path, false}, SocketAddress{"/x y;z,w", true}}) {
        std::string address = platform::dbus::address_of(s);
        SCOPED_TRACE(address);
        EXPECT_EQ(address.find_first_of(";, '"), std::string::npos);
        SocketAddress back;
        ASSERT_TRUE(platform::dbus::unix_socket_of(address, back));
        EXPECT_EQ(back.path, s.path);
        EXPECT_EQ(back.abstract, s.abstract);
    }
}

TEST(DbusAddress, TheAddressHandedOnIsTheSameSocketToLibdbus) {
    if (access("/usr/bin/dbus-daemon", X_OK) != 0 || access("/usr/bin/dbus-send", X_OK) != 0)
        GTEST_SKIP() << "needs dbus-daemon and dbus-send";
    // A bus listening where the address handed on says (read by libdbus in
    // dbus-daemon), and a libdbus client reaching it by the same address.
    Folder folder;
    std::string odd = folder.path + "/a b,c;d=e%f'g";
    ASSERT_TRUE(std::filesystem::create_directory(odd));
    std::string address = platform::dbus::address_of({odd + "/bus", false});
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t daemon = fork();
    if (daemon == 0) {
        dup2(ready[1], 1);
        execl("/usr/bin/dbus-daemon", "dbus-daemon", "--session", "--nofork", "--nopidfile", "--print-address=1",
              ("--address=" + address).c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(ready[1]);
    char c;  // the bus prints its address once it listens
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    struct stat st;
    EXPECT_TRUE(stat((odd + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode));  // where libdbus put it
    pid_t send = fork();
    if (send == 0) {
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 1), dup2(null, 2);
        execl("/usr/bin/dbus-send", "dbus-send", ("--bus=" + address).c_str(), "--print-reply",
              "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus.GetId",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 1;
    waitpid(send, &status, 0);
    EXPECT_EQ(status, 0);
    SocketAddress back;
    EXPECT_TRUE(platform::dbus::unix_socket_of(address, back) && back.path == odd + "/bus");
    kill(daemon, SIGTERM);
    waitpid(daemon, nullptr, 0);
}

TEST(DbusAddress, TheSessionBusIsItsAddressElseTheRuntimeFoldersSocket) {
    Folder folder;
    ListeningSocket bus(folder.path + "/bus");
    ASSERT_FALSE(bus.path.empty());
    SocketAddress s;
    setenv("DBUS_SESSION_BUS_ADDRESS", "autolaunch:", 1);
    setenv("XDG_RUNTIME_DIR", folder.path.c_str(), 1);
    EXPECT_FALSE(platform::dbus::session_bus(s));  // the address named wins, and is refused
    unsetenv("DBUS_SESSION_BUS_ADDRESS");
    ASSERT_TRUE(platform::dbus::session_bus(s));
    EXPECT_EQ(s.path, bus.path);
    setenv("XDG_RUNTIME_DIR", "/nonexistent", 1);
    EXPECT_FALSE(platform::dbus::session_bus(s));
}

TEST(DbusClient, TheAuthenticationsAnswerIsAShortOkLineAndNothingIsWaitedForPastIt) {
    using platform::dbus::MessageParse;
    const std::string line_of_512 = "OK " + std::string(509, 'a');
    struct Case {
        std::string bytes;
        MessageParse want;
        std::string left;  // after a whole answer, what follows it
    };
    const Case cases[] = {
        {"OK 0123abcd\r\nlBODY", MessageParse::whole, "lBODY"},
        {line_of_512 + "\r\n", MessageParse::whole, ""},
        {line_of_512 + "\r", MessageParse::partial, ""},
        {line_of_512 + "a\r\n", MessageParse::bad, ""},
        {line_of_512 + "aa", MessageParse::bad, ""},  // the line end can no longer come in time
        {"OK " + std::string(5000, 'a'), MessageParse::bad, ""},
        {"OK 0123", MessageParse::partial, ""},
        {"REJECTED EXTERNAL\r\n", MessageParse::bad, ""},
        {"DATA\r\n", MessageParse::bad, ""},
        {"OK\r\n", MessageParse::bad, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.substr(0, 40) + " (" + std::to_string(c.bytes.size()) + " bytes)");
        std::string buffer = c.bytes;
        EXPECT_EQ(platform::dbus::take_auth_reply(buffer), c.want);
        if (c.want == MessageParse::whole) EXPECT_EQ(buffer, c.left);
    }
}

}  // namespace
