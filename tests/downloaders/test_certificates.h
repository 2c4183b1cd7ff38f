// Certificates for the https loopback servers, made with the openssl tool
// in a temporary folder at construction and removed with it: a test CA, and
// server certificates for the services' real host names and 127.0.0.1.
#pragma once

#include <string>

#include "loopback_server.h"

class TestCertificates {
public:
    TestCertificates();
    ~TestCertificates();
    TestCertificates(const TestCertificates&) = delete;
    TestCertificates& operator=(const TestCertificates&) = delete;

    // "" when all were made, else what went wrong.
    const std::string& failure() const { return failure_; }
    const std::string& folder() const { return folder_; }
    // The test CA's certificate (PEM), for a trust store.
    std::string ca_file() const { return folder_ + "/ca.pem"; }

    // An https server with the certificate `name`: "self-signed" (right
    // names, signed by nobody), "trusted" (right names, signed by the test
    // CA) or "wrong-name" (signed by the test CA for another host).
    ServerSetup https(const std::string& name, int port = 0) const;

private:
    std::string folder_;
    std::string failure_;
};
