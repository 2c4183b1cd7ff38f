// The process entry on POSIX: open the trace file, choose the backend, run
// the tool's WinMain and end with its result as the exit code.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/backend.h"
#include "platform/core/transcript.h"
#include "platform/core/win32_subset.h"

namespace {

// ORRERIX_TRACE=<file>: the transcript with the texts set into controls, one
// line at a time, for tests and for users who report a fault. Opened before
// the backend starts, so a backend that writes the transcript itself
// (headless, on standard output) takes its place.
void open_trace() {
    const char* path = std::getenv("ORRERIX_TRACE");
    if (!path || !*path) return;
    std::FILE* f = std::fopen(path, "w");
    if (!f) return;
    std::setvbuf(f, nullptr, _IOLBF, 0);
    platform::set_transcript(f, true);
}

}  // namespace

int main(int argc, char** argv) {
    (void)argc;
    open_trace();
    std::string reason;
    platform::Backend* backend = platform::choose_backend(std::getenv("ORRERIX_PLATFORM"), reason);
    if (!backend) {
        std::fprintf(stderr, "%s: %s\n", argv[0], reason.c_str());
        return 1;
    }
    platform::set_backend(backend);
    char command_line[] = "";
    int code = WinMain(GetModuleHandleA(nullptr), nullptr, command_line, SW_SHOWNORMAL);
    platform::transcript_line("exit " + std::to_string(code));
    std::fflush(stdout);
    return code;
}
