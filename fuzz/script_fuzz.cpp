// Any bytes as a headless script: every line split into its command, its
// text unescaped and its leading number read, as the headless backend does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/headless/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    while (start <= input.size()) {
        size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        // The line on its own, as the backend reads it: the command's views
        // point into it.
        const std::string line = input.substr(start, end - start);
        const platform::ScriptCommand command = platform::parse_script_line(line);
        int number = 0;
        std::string_view rest;
        if (platform::split_number(command.rest, number, rest)) platform::unescape_script_text(rest);
        platform::unescape_script_text(command.rest);
        start = end + 1;
    }
    return 0;
}
