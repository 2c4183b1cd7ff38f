// Sets the default proxy of the Wine prefix it runs in, as an administrator
// would with `netsh winhttp set proxy`, for the download test through a
// proxy:  set_default_proxy <proxy> [<bypass list>]
#include <windows.h>
#include <winhttp.h>

#include <string>

namespace {

std::wstring wide(const char* text) { return std::wstring(text, text + strlen(text)); }

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    std::wstring proxy = wide(argv[1]), bypass = wide(argc > 2 ? argv[2] : "");
    WINHTTP_PROXY_INFO info = {};
    info.dwAccessType = WINHTTP_ACCESS_TYPE_NAMED_PROXY;
    info.lpszProxy = &proxy[0];
    info.lpszProxyBypass = bypass.empty() ? nullptr : &bypass[0];
    return WinHttpSetDefaultProxyConfiguration(&info) ? 0 : 1;
}
