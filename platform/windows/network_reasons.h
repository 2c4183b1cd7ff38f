// The shared reason for a WinSock or Schannel error code: no raw error
// number reaches the user.
#pragma once

#include <windows.h>

#include "platform/core/download_reasons.h"

namespace platform {

// A WinSock error's reason; network_failure for any other.
DownloadReason socket_error_reason(int error);

// A failed handshake's reason: no_secure_connection unless the code says
// the certificate was refused.
DownloadReason handshake_error_reason(LONG status);

}  // namespace platform
