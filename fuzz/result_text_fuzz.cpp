// Any double in any of the formats as a result text: a terminated text of at
// most 99 characters that, read back, lies within half a last decimal of the
// value, give or take the rounding to 17 digits and the double read back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "dialog_shell/numeric_field.h"
#include "dialog_shell/result_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    double value;
    if (size < sizeof value + 1) return 0;
    std::memcpy(&value, data, sizeof value);
    const int decimals = data[sizeof value] % 9;

    char out[shell::result_buffer_size];
    std::memset(out, 'x', sizeof out);
    shell::format_result(value, decimals, out);
    if (std::memchr(out, '\0', sizeof out) == nullptr) std::abort();

    if (std::isfinite(value) && std::fabs(value) < 1e15) {
        const double shown = shell::read_number(out);
        const double allowed = 0.5 * std::pow(10.0, -decimals) * (1 + 1e-9) + std::fabs(value) * 4e-16;
        if (!(std::fabs(shown - value) <= allowed)) std::abort();
    }
    return 0;
}
