#include "platform/core/backend.h"

#include <ctime>

namespace platform {
namespace {
Backend* current = nullptr;
}  // namespace

void Backend::system_time(SYSTEMTIME& st) {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    gmtime_r(&ts.tv_sec, &tm);
    st.wYear = WORD(tm.tm_year + 1900);
    st.wMonth = WORD(tm.tm_mon + 1);
    st.wDayOfWeek = WORD(tm.tm_wday);
    st.wDay = WORD(tm.tm_mday);
    st.wHour = WORD(tm.tm_hour);
    st.wMinute = WORD(tm.tm_min);
    st.wSecond = WORD(tm.tm_sec);
    st.wMilliseconds = WORD(ts.tv_nsec / 1000000);
}

int Backend::message_box(HWND, const std::string&, const std::string&, UINT) { return IDOK; }

bool Backend::post_to_foreign(HWND, UINT) { return false; }

// Nothing is opened: the file counts as not found.
INT_PTR Backend::shell_execute(const std::string&, const std::string&) { return 2; }

Backend& backend() {
    static Backend none;
    return current ? *current : none;
}

void set_backend(Backend* b) { current = b; }

Backend* choose_backend(const char* setting, std::string& reason) {
    std::string s = setting ? setting : "";
    if (s == "headless") return make_headless_backend();
    if (s.empty()) return make_desktop_backend(reason);
    reason = "unknown ORRERIX_PLATFORM value \"" + s + "\": use headless, or leave it unset for windows";
    return nullptr;
}

}  // namespace platform
