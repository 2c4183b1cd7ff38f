// What the shell's "open" returns, as ShellExecuteA gives it: a value above
// 32 means the file was opened, the small values say why it was not.
#pragma once

// One X(name, value) row each; the browser build hands the table to its
// page script too (platform/web/page_codes.h). Any value above 32 is
// success; `opened` is ours.
#define ORRERIX_PAGE_CODES_SHELL(X) \
    X(opened, 42)                   \
    X(out_of_resources, 0)          \
    X(file_not_found, 2)            \
    X(access_denied, 5)             \
    X(bad_format, 11)               \
    X(no_association, 31)

namespace platform {
namespace shell_result {

#define ORRERIX_SHELL_RESULT(name, value) constexpr long name = value;
ORRERIX_PAGE_CODES_SHELL(ORRERIX_SHELL_RESULT)
#undef ORRERIX_SHELL_RESULT

}  // namespace shell_result
}  // namespace platform
