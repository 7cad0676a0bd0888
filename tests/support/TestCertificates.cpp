/*
 * Builds a P-256 certificate authority in memory and signs server certificates with it.
 * NewCertificate makes an unsigned v3 certificate with a subject name, a validity window relative
 * to now and a serial from a process-wide counter. The authority constructor and Issue then set
 * the issuer, add extensions through AddExtension and sign with the authority's key using SHA-256.
 * Require turns every failed OpenSSL step into a runtime_error, so a half-built certificate is
 * never returned.
 */
#include "support/TestCertificates.h"

#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>

namespace corvane::test {

namespace {

void Require(bool ok, const char* what)
{
    if (!ok)
        throw std::runtime_error(std::string("test certificate: ") + what);
}

std::unique_ptr<EVP_PKEY, KeyFree> NewKey()
{
    // EVP_EC_gen returns null on failure, which Require reports.
    std::unique_ptr<EVP_PKEY, KeyFree> key(EVP_EC_gen("P-256"));
    Require(key != nullptr, "no key");
    return key;
}

void AddExtension(X509* certificate, X509* issuer, int nid, const std::string& value)
{
    X509V3_CTX context;
    // No configuration database is used; issuer and subject are set so that values such as "hash"
    // and "keyid" can be computed from their keys.
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
    Require(extension != nullptr && X509_add_ext(certificate, extension, -1) == 1, "extension");
    X509_EXTENSION_free(extension);
}

// A certificate for `key` named `commonName`, without signature yet.
std::unique_ptr<X509, X509Free> NewCertificate(EVP_PKEY* key, const std::string& commonName, std::chrono::hours from,
                                               std::chrono::hours until)
{
    // Atomic, so certificates made on different threads still get distinct serials.
    static std::atomic<long> serial{1};
    std::unique_ptr<X509, X509Free> certificate(X509_new());
    Require(certificate != nullptr, "no certificate");
    X509* x = certificate.get();
    // The version field is zero-based, so 2 means X.509 v3, the version that carries extensions.
    X509_set_version(x, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(x), serial++);
    // Offsets are seconds from now: hours(-1) becomes -3600, so the certificate is valid from an
    // hour ago.
    X509_gmtime_adj(X509_getm_notBefore(x), long(std::chrono::seconds(from).count()));
    X509_gmtime_adj(X509_getm_notAfter(x), long(std::chrono::seconds(until).count()));
    X509_set_pubkey(x, key);
    X509_NAME* name = X509_get_subject_name(x);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                               -1, 0);
    return certificate;
}

bool IsIpAddress(const std::string& name)
{
    return std::all_of(name.begin(), name.end(), [](char c) { return (c >= '0' && c <= '9') || c == '.'; });
}

}  // namespace

TestCertificateAuthority::TestCertificateAuthority()
{
    self_.key = NewKey();
    // Valid from an hour ago until 365 days ahead.
    self_.certificate =
        NewCertificate(self_.key.get(), "Corvane Test Authority", std::chrono::hours(-1), std::chrono::hours(24 * 365));
    X509* x = self_.certificate.get();
    // Self-signed: the issuer name is the authority's own subject.
    X509_set_issuer_name(x, X509_get_subject_name(x));
    AddExtension(x, x, NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(x, x, NID_key_usage, "critical,keyCertSign,cRLSign");
    // Issued certificates point back to this identifier through their keyid authority key
    // identifier.
    AddExtension(x, x, NID_subject_key_identifier, "hash");
    Require(X509_sign(x, self_.key.get(), EVP_sha256()) > 0, "signing the authority");
}

std::string TestCertificateAuthority::Pem() const
{
    BIO* memory = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(memory, self_.certificate.get());
    char* data = nullptr;
    // data points into the BIO's own buffer, so it is copied into the string before the BIO is
    // freed.
    const long length = BIO_get_mem_data(memory, &data);
    std::string pem(data, static_cast<std::size_t>(length));
    BIO_free(memory);
    return pem;
}

TestCertificate TestCertificateAuthority::Issue(const std::vector<std::string>& names, std::chrono::hours validFrom,
                                                std::chrono::hours validUntil) const
{
    Require(!names.empty(), "no name");
    TestCertificate issued;
    issued.key = NewKey();
    // The first name also becomes the common name.
    issued.certificate = NewCertificate(issued.key.get(), names.front(), validFrom, validUntil);
    X509* x = issued.certificate.get();
    X509* issuer = self_.certificate.get();
    X509_set_issuer_name(x, X509_get_subject_name(issuer));
    std::string alternativeNames;
    for (const std::string& name : names)
        alternativeNames +=
            (alternativeNames.empty() ? "" : ",") + std::string(IsIpAddress(name) ? "IP:" : "DNS:") + name;
    AddExtension(x, issuer, NID_subject_alt_name, alternativeNames);
    AddExtension(x, issuer, NID_basic_constraints, "CA:FALSE");
    AddExtension(x, issuer, NID_ext_key_usage, "serverAuth");
    AddExtension(x, issuer, NID_authority_key_identifier, "keyid");
    // Signed with the authority's key, so a client that trusts Pem() accepts the certificate.
    Require(X509_sign(x, self_.key.get(), EVP_sha256()) > 0, "signing a server certificate");
    return issued;
}

}  // namespace corvane::test
