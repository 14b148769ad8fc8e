#pragma once

#include <array>
#include <cstdint>
#include <string>

// The page cipher rebuilt on OpenSSL, as an oracle independent of the engine's crypto library:
// PBKDF2-HMAC-SHA-256 (10000 iterations, 96 bytes) of the database key and the salt; AES-256-XTS
// with bytes 0..63; the tweak of page n is CMAC-AES-256 under bytes 64..95 of n as 4 bytes,
// little-endian.
class OpensslPageOracle {
public:
    OpensslPageOracle(const std::string& databaseKey, const std::string& salt);

    std::array<uint8_t, 16> tweak(uint32_t pageNumber) const;
    std::string decipher(uint32_t pageNumber, const std::string& page) const;
    std::string encipher(uint32_t pageNumber, const std::string& page) const;

private:
    std::string crypt(uint32_t pageNumber, const std::string& page, bool encrypt) const;

    std::array<uint8_t, 96> derived_{};
};
