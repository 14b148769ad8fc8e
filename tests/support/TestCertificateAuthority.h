#pragma once

#include <memory>
#include <string>

#include <openssl/evp.h>
#include <openssl/x509.h>

// A certificate authority made afresh for a test (an EC P-256 key and a self-signed CA certificate, valid
// from an hour ago for a day), which issues server certificates for the loopback host: subject
// alternative names DNS "localhost" and IP 127.0.0.1. Nothing is read from or written to the system's
// trust store.
class TestCertificateAuthority {
public:
    struct Deleters {
        void operator()(X509* certificate) const { X509_free(certificate); }
        void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
    };
    using Certificate = std::unique_ptr<X509, Deleters>;
    using Key = std::unique_ptr<EVP_PKEY, Deleters>;

    struct ServerIdentity {
        Certificate certificate;
        Key key;
    };

    explicit TestCertificateAuthority(const std::string& commonName = "Zelvor Test CA");

    // A new key and a certificate for it, signed by this authority.
    ServerIdentity issueLoopbackServer() const;
    // The authority's certificate in PEM, as a CA file lists it.
    std::string certificatePem() const;
    // Writes certificatePem() to `path`.
    void writeCertificate(const std::string& path) const;

private:
    Key _key;
    Certificate _certificate;
};
