// Any text as a resource script: parsed or refused with a reason, nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/rc_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    platform::ResourceScript script;
    std::string error;
    if (!platform::parse_rc(text, script, error) && error.empty()) std::abort();
    return 0;
}
