#include "platform/windows/temporary_file.h"

namespace platform {

TemporaryFile::TemporaryFile(const std::string& target) : target_(target) {
    size_t slash = target.find_last_of("\\/");
    std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    char name[MAX_PATH + 16];
    if (folder.size() > MAX_PATH - 14 || !GetTempFileNameA(folder.c_str(), "dl", 0, name)) return;
    path_ = name;
    handle_ = CreateFileA(name, GENERIC_WRITE | DELETE, 0, NULL, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
    if (handle_ != INVALID_HANDLE_VALUE && !mark_for_deletion(true)) close();
}

TemporaryFile::~TemporaryFile() {
    close();
    if (!path_.empty() && !kept_) DeleteFileA(path_.c_str());
}

bool TemporaryFile::replace() {
    if (handle_ == INVALID_HANDLE_VALUE || !mark_for_deletion(false)) return false;
    kept_ = CloseHandle(handle_) != FALSE;
    handle_ = INVALID_HANDLE_VALUE;
    if (kept_ && MoveFileExA(path_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
    kept_ = false;
    return false;
}

bool TemporaryFile::mark_for_deletion(bool on) {
    FILE_DISPOSITION_INFO disposition = {};
    disposition.DeleteFile = on ? TRUE : FALSE;
    return SetFileInformationByHandle(handle_, FileDispositionInfo, &disposition, sizeof disposition) != FALSE;
}

void TemporaryFile::close() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

}  // namespace platform
