#include "certificate_cases.h"

#include <cstdlib>
#include <set>

#include "support/headless_run.h"

const std::vector<CertificateCase>& certificate_cases() {
    static const std::vector<CertificateCase> cases = {
        {"unknown issuer, the leaf alone", "good.test", "stranger", "DNS:good.test", "", "", false},
        {"missing intermediate", "good.test", "intermediate", "DNS:good.test", "", "", false},
        {"leaf signed by a leaf", "good.test", "plain", "DNS:good.test", "", "plain", false},
        {"self-signed", "good.test", "self", "DNS:good.test", "", "", false},
        {"expired", "good.test", "ca", "DNS:good.test", "20200101000000Z 20210101000000Z", "", false},
        {"not yet valid", "good.test", "ca", "DNS:good.test", "20900101000000Z 20910101000000Z", "", false},
        {"another name", "good.test", "ca", "DNS:www.example.org", "", "", false},
        // "good.test", a NUL, ".example.org": the name is the whole string.
        {"DNS name cut short by a NUL", "good.test", "ca", "DER:30188216676f6f642e74657374002e6578616d706c652e6f7267", "",
         "", false},
        {"wildcard over a single-label suffix", "good.test", "ca", "DNS:*.test", "", "", false},
        {"wildcard for its one label", "a.example.test", "ca", "DNS:*.example.test", "", "", true},
        {"wildcard over two labels", "a.b.example.test", "ca", "DNS:*.example.test", "", "", false},
        {"wildcard for its bare suffix", "example.test", "ca", "DNS:*.example.test", "", "", false},
        {"address name for its address", "127.0.0.1", "ca", "IP:127.0.0.1", "", "", true},
        {"DNS name spelling the address", "127.0.0.1", "ca", "DNS:127.0.0.1", "", "", false},
        {"common name alone, no alternative names", "good.test", "ca", "", "", "", true},
        {"complete chain through an intermediate", "good.test", "intermediate", "DNS:good.test", "",
         "intermediate", true},
    };
    return cases;
}

namespace {

// The issuers sign with RSA keys: Wine's certificate functions now and then
// take a valid ECDSA signature for a forged one, which would refuse a
// trusted row. The leaves have short-lived P-256 keys, quick to make.
// The roots and the intermediate first; then each row's leaf in a folder of
// its own (row<N>/chain.pem, the chain the server sends, and row<N>/leaf.key),
// from `ISSUER NAMES START END ALSO_SENT HOST` on the command line, one row
// after another ("-" for no alternative names, for the usual dates, from
// now to two days on, and for nothing sent after the leaf). The leaf's
// common name is the row's host: it counts only where no alternative name
// is. Each certificate's dates lie inside its issuer's, as Windows asks.
const char* const script = R"(set -e
key="-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes"
issuer_key="-newkey rsa:2048 -nodes"
soon() { date -u -d "$1" +%Y%m%d%H%M%SZ; }
root() {
  openssl req -x509 $issuer_key -days 30 -subj "/CN=$1" -keyout $1.key -out $1.pem \
    -addext basicConstraints=critical,CA:TRUE -addext keyUsage=critical,keyCertSign,cRLSign 2>/dev/null
}
# sign NAME ISSUER EXTENSIONS START END: NAME.pem from NAME.csr, by openssl ca (which takes any dates)
sign() {
  printf '%b' "$3" > $1.ext
  : > $1.index
  printf '[ca]\ndefault_ca=c\n[c]\ndatabase=%s\nnew_certs_dir=.\nserial=%s\ndefault_md=sha256\npolicy=p\nunique_subject=no\n[p]\ncommonName=supplied\n' \
    $1.index $1.serial > $1.cnf
  openssl rand -hex 8 > $1.serial
  openssl ca -batch -notext -config $1.cnf -cert $2.pem -keyfile $2.key -in $1.csr -out $1.pem \
    -startdate $4 -enddate $5 -extfile $1.ext 2>/dev/null
}
# request NAME SUBJECT KEY: NAME.csr and NAME.key
request() { openssl req -new $3 -subj "/CN=$2" -keyout $1.key -out $1.csr 2>/dev/null; }
root ca
root stranger
request intermediate "Orrerix test intermediate" "$issuer_key"
sign intermediate ca 'basicConstraints=critical,CA:TRUE\nkeyUsage=critical,keyCertSign,cRLSign\n' \
  $(soon now) $(soon '+20 days')
request plain "Orrerix test plain leaf" "$issuer_key"
sign plain ca 'basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\nsubjectAltName=DNS:plain.test\n' \
  $(soon now) $(soon '+2 days')
row=0
while [ $# -gt 0 ]; do
  issuer=$1 names=$2 start=$3 end=$4 also=$5 host=$6
  shift 6
  if [ "$names" = - ]; then san=; else san="subjectAltName=$names\n"; fi
  if [ $start = - ]; then start=$(soon now) end=$(soon '+2 days'); fi
  mkdir row$row
  cd row$row
  if [ $issuer = self ]; then
    openssl req -x509 $key -days 2 -subj /CN=$host -keyout leaf.key -out leaf.pem -addext "subjectAltName=$names" 2>/dev/null
  else
    request leaf $host "$key"
    for f in ca stranger intermediate plain; do ln -s ../$f.pem ../$f.key .; done
    sign leaf $issuer "basicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n$san" $start $end
  fi
  cat leaf.pem > chain.pem
  if [ $also != - ]; then cat ../$also.pem >> chain.pem; fi
  cd ..
  row=$((row + 1))
done
)";

}  // namespace

CertificateChains::CertificateChains() {
    char pattern[] = "/tmp/orrerix-certificate-chains-XXXXXX";
    if (!mkdtemp(pattern)) {
        failure_ = "no temporary folder";
        return;
    }
    folder_ = pattern;
    std::vector<std::string> args = {"-c", script, "sh"};
    for (const CertificateCase& c : certificate_cases()) {
        std::string validity = c.validity;
        args.push_back(c.issuer);
        args.push_back(*c.names ? c.names : "-");
        if (validity.empty()) {
            args.push_back("-");
            args.push_back("-");
        } else {
            args.push_back(validity.substr(0, validity.find(' ')));
            args.push_back(validity.substr(validity.find(' ') + 1));
        }
        args.push_back(*c.also_sent ? c.also_sent : "-");
        args.push_back(c.host);
    }
    ToolRun run = run_program("/bin/sh", "", {}, folder_, args);
    if (run.exit_code != 0) failure_ = "openssl could not make the certificate chains: " + run.err;
}

CertificateChains::~CertificateChains() {
    if (!folder_.empty()) run_program("/bin/rm", "", {}, "", {"-rf", folder_});
}

ServerSetup CertificateChains::https(size_t row) const {
    std::string dir = folder_ + "/row" + std::to_string(row);
    return {Transport::https, dir + "/chain.pem", dir + "/leaf.key", 0};
}

std::string CertificateChains::hosts_file_text() const {
    std::set<std::string> names;
    for (const CertificateCase& c : certificate_cases())
        if (std::string(c.host) != "127.0.0.1") names.insert(c.host);
    std::string text = "127.0.0.1 localhost";
    for (const std::string& n : names) text += " " + n;
    return text + "\n";
}
