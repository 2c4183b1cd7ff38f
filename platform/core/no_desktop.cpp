// Builds without a desktop backend say so instead of showing windows.
#include "platform/core/backend.h"

namespace platform {

Backend* make_desktop_backend(std::string& reason) {
    reason = "this build has no desktop windows; run with ORRERIX_PLATFORM=headless";
    return nullptr;
}

}  // namespace platform
