// A certificate authority made at run time and the server certificates it signs, for HTTPS
// fixtures: no key is ever stored. Objects are independent of each other; use each on one thread.
#pragma once

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace corvane::test {

struct X509Free {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct KeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};

// A certificate with its private key.
struct TestCertificate {
    std::unique_ptr<X509, X509Free> certificate;
    std::unique_ptr<EVP_PKEY, KeyFree> key;
};

class TestCertificateAuthority {
public:
    TestCertificateAuthority();

    // The authority's own certificate as PEM, for a client to trust.
    std::string Pem() const;

    // A server certificate for DNS names (an entry of digits and dots is an IP address), valid from
    // now + validFrom to now + validUntil (negative values lie in the past).
    TestCertificate Issue(const std::vector<std::string>& names, std::chrono::hours validFrom = std::chrono::hours(-1),
                          std::chrono::hours validUntil = std::chrono::hours(24)) const;

private:
    TestCertificate self_;
};

}  // namespace corvane::test
