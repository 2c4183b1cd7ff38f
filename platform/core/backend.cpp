#include "platform/core/backend.h"

#include <ctime>

namespace platform {
namespace {
Backend* current = nullptr;

// Used before a backend is chosen (and by tests that drive the core alone):
// nothing is shown and no input arrives.
class NoBackend : public Backend {
public:
    const char* name() const override { return "none"; }
    void run_modal(HWND) override {}
    int message_box(HWND, const std::string&, const std::string&, UINT) override { return IDOK; }
    HWND find_window(const std::string&) override { return nullptr; }
    bool is_foreign(HWND) const override { return false; }
    bool post_to_foreign(HWND, UINT) override { return false; }
    INT_PTR shell_execute(const std::string&, const std::string&) override { return 2; }
};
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

Backend& backend() {
    static NoBackend none;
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
