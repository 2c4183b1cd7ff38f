// The process entry on POSIX: choose the backend, run the tool's WinMain and
// end with its result as the exit code.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/backend.h"
#include "platform/core/transcript.h"
#include "platform/core/win32_subset.h"

int main(int argc, char** argv) {
    (void)argc;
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
