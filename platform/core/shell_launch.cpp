// Stand-in until launching is built: nothing is opened.
#include "platform/core/shell_launch.h"

namespace platform {

long shell_open(const std::string&) { return 2; }

}  // namespace platform
