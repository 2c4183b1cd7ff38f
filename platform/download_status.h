// Why a URL download failed, for the tools' error message. The tools call
// URLDownloadToFileA and pass its result here; each system words the reason
// from what it knows (the HTTP status or transfer error on POSIX, the
// HRESULT on Windows).
#pragma once

#include <string>

#include "platform/win32.h"

namespace platform {

// The reason of the failed download that returned `result`, such as
// "HTTP 404"; "" when `result` is S_OK.
std::string download_failure_reason(HRESULT result);

}  // namespace platform
