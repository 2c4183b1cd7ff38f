#include "platform/windows/network_library.h"

#include <cstring>

namespace platform {
namespace {

struct Symbol {
    const char* name;
    void* slot;  // where its address goes
};

// Resolves `symbols` from `library`; false when a library or a name is missing.
bool resolve(const char* library, const Symbol* symbols, size_t count) {
    HMODULE module = LoadLibraryA(library);
    if (!module) return false;
    for (size_t k = 0; k < count; ++k) {
        FARPROC address = GetProcAddress(module, symbols[k].name);
        if (!address) return false;
        std::memcpy(symbols[k].slot, &address, sizeof address);
    }
    return true;
}

Network loaded_network() {
    Network n;
    decltype(&::WSAStartup) startup = nullptr;
    INIT_SECURITY_INTERFACE_W security_interface = nullptr;
    const Symbol sockets[] = {
        {"WSAStartup", &startup},       {"getaddrinfo", &n.getaddrinfo}, {"freeaddrinfo", &n.freeaddrinfo},
        {"socket", &n.socket},          {"ioctlsocket", &n.ioctlsocket}, {"connect", &n.connect},
        {"select", &n.select},          {"getsockopt", &n.getsockopt},   {"send", &n.send},
        {"recv", &n.recv},              {"closesocket", &n.closesocket}, {"WSAGetLastError", &n.last_error},
    };
    const Symbol security[] = {{"InitSecurityInterfaceW", &security_interface}};
    const Symbol certificates[] = {
        {"CertGetCertificateChain", &n.get_chain},
        {"CertVerifyCertificateChainPolicy", &n.verify_chain_policy},
        {"CertFreeCertificateChain", &n.free_chain},
        {"CertFreeCertificateContext", &n.free_certificate},
    };
    WSADATA data;
    if (!resolve("ws2_32.dll", sockets, sizeof sockets / sizeof *sockets) ||
        !resolve("secur32.dll", security, 1) ||
        !resolve("crypt32.dll", certificates, sizeof certificates / sizeof *certificates) ||
        startup(MAKEWORD(2, 2), &data) != 0 || !(n.sspi = security_interface()))
        n.failure = DownloadReason::no_service;
    return n;
}

}  // namespace

const Network& network_library() {
    static const Network network = loaded_network();
    return network;
}

}  // namespace platform
