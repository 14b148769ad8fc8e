/*
 * Builds X.509 certificates with OpenSSL and throws when a checked step fails. The authority and
 * its server certificates start from the same helper, which leaves the issuer, the extensions and
 * the signature to its caller. The authority names itself as issuer; a server certificate takes
 * the authority's subject as issuer and is signed with the authority's key. Signing comes last
 * because the signature covers everything set before it.
 */
#include "support/TestCertificateAuthority.h"

#include <openssl/bio.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509v3.h>

#include <fstream>
#include <stdexcept>

namespace {

void require(bool condition, const char* what) {
    if (!condition) {
        throw std::runtime_error(std::string("test certificate authority: ") + what);
    }
}

TestCertificateAuthority::Key makeEcKey() {
    TestCertificateAuthority::Key key(EVP_EC_gen("P-256"));
    require(key != nullptr, "key generation failed");
    return key;
}

// The context supplies the certificates that some values are computed from: "hash" uses the
// subject's public key, "keyid:always" the issuer's key identifier. X509_add_ext stores a copy, so
// the extension is freed here.
void addExtension(X509* certificate, X509* issuer, int nid, const char* value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, issuer, certificate, nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    require(extension != nullptr, "extension rejected");
    X509_add_ext(certificate, extension, -1);
    X509_EXTENSION_free(extension);
}

TestCertificateAuthority::Certificate makeCertificate(const std::string& commonName, EVP_PKEY* subjectKey) {
    TestCertificateAuthority::Certificate certificate(X509_new());
    require(certificate != nullptr, "X509_new failed");
    // The version field counts from zero: 2 means v3, the version that allows extensions.
    X509_set_version(certificate.get(), 2);
    unsigned char serial[16];
    require(RAND_bytes(serial, sizeof serial) == 1, "no random serial");
    serial[0] &= 0x7F; // positive
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate.get()));
    BN_free(number);
    // Both offsets count from now, so the certificate spans 25 hours: 1 back and 24 ahead. The
    // hour back tolerates a clock that runs slightly behind.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600);
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(commonName.c_str()), -1, -1, 0);
    // The certificate takes its own reference to the key, so the caller keeps ownership of
    // subjectKey.
    X509_set_pubkey(certificate.get(), subjectKey);
    return certificate;
}

} // namespace

// _key must stay declared before _certificate, since members are initialized in declaration order
// and the certificate needs the key.
TestCertificateAuthority::TestCertificateAuthority(const std::string& commonName)
    : _key(makeEcKey()), _certificate(makeCertificate(commonName, _key.get())) {
    X509* ca = _certificate.get();
    X509_set_issuer_name(ca, X509_get_subject_name(ca));
    addExtension(ca, ca, NID_basic_constraints, "critical,CA:TRUE");
    addExtension(ca, ca, NID_key_usage, "critical,keyCertSign,cRLSign");
    // issueLoopbackServer depends on this identifier: "keyid:always" fails if the issuer has none.
    addExtension(ca, ca, NID_subject_key_identifier, "hash");
    require(X509_sign(ca, _key.get(), EVP_sha256()) > 0, "signing the authority failed");
}

TestCertificateAuthority::ServerIdentity TestCertificateAuthority::issueLoopbackServer() const {
    ServerIdentity identity{nullptr, makeEcKey()};
    identity.certificate = makeCertificate("localhost", identity.key.get());
    X509* server = identity.certificate.get();
    X509_set_issuer_name(server, X509_get_subject_name(_certificate.get()));
    addExtension(server, _certificate.get(), NID_basic_constraints, "critical,CA:FALSE");
    addExtension(server, _certificate.get(), NID_key_usage, "critical,digitalSignature");
    addExtension(server, _certificate.get(), NID_ext_key_usage, "serverAuth");
    // Clients match the host they connect to against these entries, so both the name and the
    // address work.
    addExtension(server, _certificate.get(), NID_subject_alt_name, "DNS:localhost,IP:127.0.0.1");
    addExtension(server, _certificate.get(), NID_authority_key_identifier, "keyid:always");
    require(X509_sign(server, _key.get(), EVP_sha256()) > 0, "signing the server certificate failed");
    return identity;
}

std::string TestCertificateAuthority::certificatePem() const {
    BIO* bio = BIO_new(BIO_s_mem());
    require(bio != nullptr && PEM_write_bio_X509(bio, _certificate.get()) == 1, "PEM encoding failed");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The data belongs to the BIO and isn't null-terminated, so it is copied by size before
    // BIO_free.
    std::string pem(data, static_cast<size_t>(size));
    BIO_free(bio);
    return pem;
}

void TestCertificateAuthority::writeCertificate(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << certificatePem();
    // A failed open also leaves the stream in a failed state, so this check covers it too.
    require(static_cast<bool>(out), "writing the certificate failed");
}
