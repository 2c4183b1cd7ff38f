// Where a download's bytes go until the image is whole: a file in the
// target's folder that has no name, so nothing is left behind whatever ends
// the tool, even SIGKILL. It gets a name only to replace the target.
#pragma once

#include <cstdio>
#include <string>

namespace platform {

class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // nullptr when no file could be made.
    std::FILE* out() const { return out_; }
    // Closes the file and puts it in place of the target; false if it cannot.
    bool replace();

private:
    bool name_unnamed();

    std::string target_;
    std::string folder_;  // with its trailing '/', "" for the working directory
    std::string path_;    // the file's name while it has one
    std::FILE* out_ = nullptr;
    bool named_ = false;  // made with a name: the file system has no unnamed files
    bool watched_[3] = {false, false, false};
};

// The name pattern of the suite's temporary files, and their age (seconds)
// after which the next download in the folder removes what a killed tool left.
constexpr const char* temporary_file_prefix = ".download-";
constexpr long stale_temporary_seconds = 24 * 60 * 60;

}  // namespace platform
