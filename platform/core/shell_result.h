// What the shell's "open" returns, as ShellExecuteA gives it: a value above
// 32 means the file was opened, the small values say why it was not.
#pragma once

namespace platform {
namespace shell_result {

constexpr long opened = 42;  // any value above 32 is success; this one is ours
constexpr long out_of_resources = 0;
constexpr long file_not_found = 2;
constexpr long access_denied = 5;
constexpr long bad_format = 11;
constexpr long no_association = 31;

}  // namespace shell_result
}  // namespace platform
