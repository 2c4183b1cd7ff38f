// A numeric field's text against the C library: the value read must be the
// one strtod gives for the text's leading number in the C locale.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "dialog_shell/numeric_field.h"
#include "support/c_number.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double got = shell::read_number(text.c_str());
    const double want = expected_reading(text.c_str());
    if (!same_double(got, want)) {
        std::fprintf(stderr, "read %a, strtod gives %a\n", got, want);
        std::abort();
    }
    return 0;
}
