// Where a download's bytes go until the image is whole: a file in the
// target's folder, marked for deletion from the start, so the system
// removes it even when the tool is ended mid-transfer; only `replace` keeps
// it, as the target.
#pragma once

#include <windows.h>

#include <string>

namespace platform {

class TemporaryFile {
public:
    explicit TemporaryFile(const std::string& target);
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // INVALID_HANDLE_VALUE when no file could be made.
    HANDLE out() const { return handle_; }
    // Puts the file in place of the target; false if it cannot.
    bool replace();

private:
    bool mark_for_deletion(bool on);
    void close();

    std::string target_;
    std::string path_;
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    bool kept_ = false;
};

}  // namespace platform
