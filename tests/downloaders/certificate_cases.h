// The certificate table: servers whose chains are forged, broken, out of
// date or for other names, and two that are right, each with the reason
// the download fails for ("" for the image). The Linux downloaders run it
// natively and the Windows ones under Wine, each at the row's host name
// (resolved to the loopback interface in a private network) with the test
// CA as the whole trust store.
#pragma once

#include <string>
#include <vector>

#include "loopback_server.h"

struct CertificateCase {
    const char* name;
    const char* host;  // the name or address the download asks for
    // How the server's chain is made: the leaf's issuer ("ca", the trusted
    // root; "intermediate", a CA under it; "plain", a CA:FALSE leaf of it;
    // "stranger", a root nobody trusts; "self" for a self-signed leaf), its
    // subject alternative names ("" for none; its common name is always
    // the host), and its validity ("" for from now to two
    // days on, else "<start> <end>" as YYYYMMDDHHMMSSZ).
    const char* issuer;
    const char* names;
    const char* validity;
    const char* also_sent;  // the certificate sent after the leaf, "" for none
    bool trusted;           // the image is downloaded; else "not trusted", with no request sent
};

const std::vector<CertificateCase>& certificate_cases();

// Every row's chain, made with the openssl tool in a temporary folder at
// construction and removed with it.
class CertificateChains {
public:
    CertificateChains();
    ~CertificateChains();
    CertificateChains(const CertificateChains&) = delete;
    CertificateChains& operator=(const CertificateChains&) = delete;

    // "" when all were made, else what went wrong.
    const std::string& failure() const { return failure_; }
    // The trusted root (PEM), the whole trust store of the runs.
    std::string ca_file() const { return folder_ + "/ca.pem"; }
    // The https server of row `row` (its index in the table), on an ephemeral port.
    ServerSetup https(size_t row) const;
    // An /etc/hosts naming every row's host on the loopback interface.
    std::string hosts_file_text() const;

private:
    std::string folder_;
    std::string failure_;
};
