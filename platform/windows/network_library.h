// The system libraries a download needs (WinSock, the security support
// interface with Schannel, the certificate functions), loaded at the first
// download, so the programs start without them.
#pragma once

// WinSock's header goes before <windows.h>.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <windows.h>
#include <wincrypt.h>
#define SECURITY_WIN32
#include <security.h>

#include "platform/core/download_reasons.h"

namespace platform {

// The functions the download calls, resolved from their libraries.
struct Network {
    decltype(&::getaddrinfo) getaddrinfo = nullptr;
    decltype(&::freeaddrinfo) freeaddrinfo = nullptr;
    decltype(&::socket) socket = nullptr;
    decltype(&::ioctlsocket) ioctlsocket = nullptr;
    decltype(&::connect) connect = nullptr;
    decltype(&::select) select = nullptr;
    decltype(&::getsockopt) getsockopt = nullptr;
    decltype(&::send) send = nullptr;
    decltype(&::recv) recv = nullptr;
    decltype(&::closesocket) closesocket = nullptr;
    decltype(&::WSAGetLastError) last_error = nullptr;
    PSecurityFunctionTableW sspi = nullptr;
    decltype(&::CertGetCertificateChain) get_chain = nullptr;
    decltype(&::CertVerifyCertificateChainPolicy) verify_chain_policy = nullptr;
    decltype(&::CertFreeCertificateChain) free_chain = nullptr;
    decltype(&::CertFreeCertificateContext) free_certificate = nullptr;
    decltype(&::CertFindExtension) find_extension = nullptr;
    decltype(&::CryptDecodeObjectEx) decode_object = nullptr;
    DownloadFailure failure;  // why no download can be made, none when it can
};

// Loaded once, at the first call.
const Network& network_library();

}  // namespace platform
