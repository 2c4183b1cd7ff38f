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
        const platform::ScriptCommand command = platform::parse_script_line(input.substr(start, end - start));
        int number = 0;
        std::string rest;
        if (platform::split_number(command.rest, number, rest)) platform::unescape_script_text(rest);
        platform::unescape_script_text(command.rest);
        start = end + 1;
    }
    return 0;
}
