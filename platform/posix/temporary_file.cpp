#include "platform/posix/temporary_file.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The named temporary file under way, for the signal handler: a tool ended
// by a signal removes it before it goes. Only where the file system has no
// unnamed files.
char pending_temp[4096];
constexpr int ending_signals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction earlier_actions[3];

extern "C" void remove_pending_temp_and_end(int signal_number) {
    if (pending_temp[0]) unlink(pending_temp);
    for (int k = 0; k < 3; ++k)
        if (ending_signals[k] == signal_number) sigaction(signal_number, &earlier_actions[k], nullptr);
    raise(signal_number);
}

void watch_signals(bool (&watched)[3]) {
    struct sigaction action = {};
    action.sa_handler = remove_pending_temp_and_end;
    sigemptyset(&action.sa_mask);
    for (int s : ending_signals) sigaddset(&action.sa_mask, s);
    for (int k = 0; k < 3; ++k) {
        // A signal the process ignores (nohup) stays ignored.
        sigaction(ending_signals[k], nullptr, &earlier_actions[k]);
        if (earlier_actions[k].sa_handler == SIG_IGN) continue;
        watched[k] = sigaction(ending_signals[k], &action, nullptr) == 0;
    }
}

// Whether `name` is one of the suite's temporary files: the prefix and six
// letters or digits.
bool is_temporary_name(const char* name) {
    size_t prefix = std::strlen(temporary_file_prefix);
    if (std::strncmp(name, temporary_file_prefix, prefix) != 0 || std::strlen(name) != prefix + 6) return false;
    for (const char* c = name + prefix; *c; ++c)
        if (!((*c >= 'a' && *c <= 'z') || (*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9'))) return false;
    return true;
}

// Removes the suite's own temporary files older than a day from `folder`:
// what a tool killed between naming its file and renaming it left.
void remove_stale_temporaries(const std::string& folder) {
    std::string dir = folder.empty() ? "." : folder;
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    time_t now = time(nullptr);
    while (dirent* e = readdir(d)) {
        if (!is_temporary_name(e->d_name)) continue;
        struct stat st;
        if (fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (S_ISREG(st.st_mode) && st.st_uid == getuid() && now - st.st_mtime > stale_temporary_seconds)
            unlinkat(dirfd(d), e->d_name, 0);
    }
    closedir(d);
}

// A fresh name in the pattern, not yet in `folder` as far as can be told.
std::string candidate_name(const std::string& folder) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static unsigned long long state = static_cast<unsigned long long>(time(nullptr)) ^ (static_cast<unsigned long long>(getpid()) << 20);
    std::string name = folder + temporary_file_prefix;
    for (int k = 0; k < 6; ++k) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        name += letters[(state >> 33) % (sizeof letters - 1)];
    }
    return name;
}

}  // namespace

TemporaryFile::TemporaryFile(const std::string& target) : target_(target) {
    size_t slash = target.rfind('/');
    folder_ = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    if (folder_.size() + 32 >= sizeof pending_temp) return;
    remove_stale_temporaries(folder_);
    // The permissions follow the umask as for any new file.
    int fd = open(folder_.empty() ? "." : folder_.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
    if (fd < 0) {
        // No unnamed files here: a named one, removed by the handlers.
        named_ = true;
        path_ = folder_ + temporary_file_prefix + "XXXXXX";
        fd = mkstemp(&path_[0]);
        if (fd < 0) return;
        // mkstemp makes the file private; the image gets the usual permissions.
        mode_t mask = umask(0);
        umask(mask);
        fchmod(fd, 0666 & ~mask);
        std::memcpy(pending_temp, path_.c_str(), path_.size() + 1);
        watch_signals(watched_);
    }
    out_ = fdopen(fd, "wb");
    if (!out_) close(fd);
}

TemporaryFile::~TemporaryFile() {
    if (out_) std::fclose(out_);
    if (!path_.empty()) unlink(path_.c_str());
    pending_temp[0] = '\0';
    for (int k = 0; k < 3; ++k)
        if (watched_[k]) sigaction(ending_signals[k], &earlier_actions[k], nullptr);
}

// Gives the unnamed file a fresh name in its folder.
bool TemporaryFile::name_unnamed() {
    std::string self = "/proc/self/fd/" + std::to_string(fileno(out_));
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = candidate_name(folder_);
        int linked = linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
        if (linked != 0 && errno == ENOENT)  // no /proc: by the descriptor itself
            linked = linkat(fileno(out_), "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
        if (linked == 0) {
            path_ = name;
            return true;
        }
        if (errno != EEXIST) return false;
    }
    return false;
}

bool TemporaryFile::replace() {
    if (!out_ || std::fflush(out_) != 0) return false;
    if (!named_ && !name_unnamed()) return false;
    bool closed = std::fclose(out_) == 0;
    out_ = nullptr;
    if (!closed || std::rename(path_.c_str(), target_.c_str()) != 0) return false;
    path_.clear();
    pending_temp[0] = '\0';
    return true;
}

}  // namespace platform
