// The shared reason for a WinHTTP or WinSock error code: no raw error
// number reaches the user.
#pragma once

#include <windows.h>

#include "platform/core/download_reasons.h"

namespace platform {

DownloadReason system_error_reason(DWORD error);

}  // namespace platform
