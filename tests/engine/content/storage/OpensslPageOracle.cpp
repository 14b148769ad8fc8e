/*
 * Derives 96 key bytes once in the constructor and uses them for both page operations. To convert
 * a page, crypt() first asks tweak() for the page's 16-byte value and then passes it to AES-XTS as
 * the IV; encipher and decipher differ only in a flag. OpenSSL failures throw, so a test cannot go
 * on with half-made output.
 */
#include "OpensslPageOracle.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <memory>
#include <stdexcept>

OpensslPageOracle::OpensslPageOracle(const std::string& databaseKey, const std::string& salt) {
    // Key and salt are passed with their lengths, so zero bytes within them count like any others.
    if (PKCS5_PBKDF2_HMAC(databaseKey.data(), static_cast<int>(databaseKey.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          10000, EVP_sha256(), static_cast<int>(derived_.size()), derived_.data()) != 1) {
        throw std::runtime_error("PBKDF2 failed");
    }
}

std::array<uint8_t, 16> OpensslPageOracle::tweak(uint32_t pageNumber) const {
    std::unique_ptr<EVP_MAC, decltype(&EVP_MAC_free)> mac(EVP_MAC_fetch(nullptr, "CMAC", nullptr),
                                                          EVP_MAC_free);
    std::unique_ptr<EVP_MAC_CTX, decltype(&EVP_MAC_CTX_free)> context(EVP_MAC_CTX_new(mac.get()),
                                                                      EVP_MAC_CTX_free);
    // OpenSSL takes this parameter as a non-const char pointer, hence the local array, which must
    // live until EVP_MAC_init has read it. The size 0 below makes OpenSSL measure the string
    // itself.
    char cipher[] = "AES-256-CBC";
    const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string(OSSL_MAC_PARAM_CIPHER, cipher, 0),
                                 OSSL_PARAM_construct_end()};
    // Shifting fixes the byte order on any host: page 262145, or 0x00040001, becomes 01 00 04 00.
    const unsigned char number[4] = {
        static_cast<unsigned char>(pageNumber), static_cast<unsigned char>(pageNumber >> 8),
        static_cast<unsigned char>(pageNumber >> 16), static_cast<unsigned char>(pageNumber >> 24)};
    std::array<uint8_t, 16> out{};
    size_t length = 0;
    // The CMAC key starts at byte 64, behind the 64 bytes that XTS uses. The length check makes
    // sure all 16 bytes of the tweak were written.
    if (!context || EVP_MAC_init(context.get(), derived_.data() + 64, 32, params) != 1 ||
        EVP_MAC_update(context.get(), number, sizeof(number)) != 1 ||
        EVP_MAC_final(context.get(), out.data(), &length, out.size()) != 1 || length != out.size()) {
        throw std::runtime_error("CMAC failed");
    }
    return out;
}

std::string OpensslPageOracle::crypt(uint32_t pageNumber, const std::string& page, bool encrypt) const {
    const auto iv = tweak(pageNumber);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                            EVP_CIPHER_CTX_free);
    std::string out(page.size(), '\0');
    int length = 0;
    // XTS treats one update call as one data unit, so the page must go in whole. It adds no
    // padding, so the output has to be as long as the input and no final call is needed.
    if (!context ||
        EVP_CipherInit_ex(context.get(), EVP_aes_256_xts(), nullptr, derived_.data(), iv.data(),
                          encrypt ? 1 : 0) != 1 ||
        EVP_CipherUpdate(context.get(), reinterpret_cast<unsigned char*>(out.data()), &length,
                         reinterpret_cast<const unsigned char*>(page.data()),
                         static_cast<int>(page.size())) != 1 ||
        length != static_cast<int>(page.size())) {
        throw std::runtime_error("XTS failed");
    }
    return out;
}

std::string OpensslPageOracle::decipher(uint32_t pageNumber, const std::string& page) const {
    return crypt(pageNumber, page, false);
}

std::string OpensslPageOracle::encipher(uint32_t pageNumber, const std::string& page) const {
    return crypt(pageNumber, page, true);
}
