#include "platform/windows/network_library.h"

#include "platform/windows/system_library.h"

namespace platform {
namespace {

Network loaded_network() {
    Network n;
    decltype(&::WSAStartup) startup = nullptr;
    INIT_SECURITY_INTERFACE_W security_interface = nullptr;
    const SystemSymbol sockets[] = {
        {"WSAStartup", &startup},       {"getaddrinfo", &n.getaddrinfo}, {"freeaddrinfo", &n.freeaddrinfo},
        {"socket", &n.socket},          {"ioctlsocket", &n.ioctlsocket}, {"connect", &n.connect},
        {"select", &n.select},          {"getsockopt", &n.getsockopt},   {"send", &n.send},
        {"recv", &n.recv},              {"closesocket", &n.closesocket}, {"WSAGetLastError", &n.last_error},
    };
    const SystemSymbol security[] = {{"InitSecurityInterfaceW", &security_interface}};
    const SystemSymbol certificates[] = {
        {"CertGetCertificateChain", &n.get_chain},
        {"CertVerifyCertificateChainPolicy", &n.verify_chain_policy},
        {"CertFreeCertificateChain", &n.free_chain},
        {"CertFreeCertificateContext", &n.free_certificate},
        {"CertFindExtension", &n.find_extension},
        {"CryptDecodeObjectEx", &n.decode_object},
    };
    WSADATA data;
    if (!resolve_system_symbols("ws2_32.dll", sockets, sizeof sockets / sizeof *sockets) ||
        !resolve_system_symbols("secur32.dll", security, 1) ||
        !resolve_system_symbols("crypt32.dll", certificates, sizeof certificates / sizeof *certificates) ||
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
