#include "test_certificates.h"

#include <cstdlib>
#include <fstream>
#include <unistd.h>

#include "support/headless_run.h"

namespace {

const char* const service_names = "DNS:www.heavens-above.com,DNS:soho.nascom.nasa.gov,DNS:www.swpc.noaa.gov,IP:127.0.0.1";

// Short-lived P-256 keys for the servers: quick to make, and every TLS
// stack takes them. The CA signs with RSA: Wine's certificate functions now
// and then take a valid ECDSA signature for a forged one.
const char* const script = R"(set -e
key="-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Orrerix test CA" -keyout ca.key -out ca.pem \
  -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign
openssl req -x509 $key -days 2 -subj /CN=www.swpc.noaa.gov -keyout self-signed.key -out self-signed.pem \
  -addext "subjectAltName=$1"
for name in trusted wrong-name; do
  if [ $name = trusted ]; then names="$1"; else names=DNS:www.example.org; fi
  openssl req -new $key -subj /CN=$name -keyout $name.key -out $name.csr
  printf 'basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName=%s\n' "$names" > $name.ext
  openssl x509 -req -in $name.csr -CA ca.pem -CAkey ca.key -CAcreateserial -days 2 -extfile $name.ext -out $name.pem
done
)";

}  // namespace

TestCertificates::TestCertificates() {
    char pattern[] = "/tmp/orrerix-certificates-XXXXXX";
    if (!mkdtemp(pattern)) {
        failure_ = "no temporary folder";
        return;
    }
    folder_ = pattern;
    ToolRun run = run_program("/bin/sh", "", {}, folder_, {"-c", script, "sh", service_names});
    if (run.exit_code != 0) failure_ = "openssl could not make the test certificates: " + run.err;
}

TestCertificates::~TestCertificates() {
    if (!folder_.empty()) run_program("/bin/rm", "", {}, "", {"-rf", folder_});
}

ServerSetup TestCertificates::https(const std::string& name, int port) const {
    return {Transport::https, folder_ + "/" + name + ".pem", folder_ + "/" + name + ".key", port, "", false, false};
}
