/*
 * Encodes and signs with OpenSSL and joins base64Url parts with dots into tokens. base64Url
 * rewrites the output of base64: two characters are swapped and the padding is dropped. The
 * signature is computed over the encoded header and payload, not over their JSON, so it fits only
 * that exact text.
 */
#include "support/TestTokens.h"

#include <nlohmann/json.hpp>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>

namespace TestTokens {

std::string base64(const std::string& bytes) {
    // Four characters for each started group of 3 bytes, plus the null EVP_EncodeBlock writes: 4
    // bytes need 4 * 2 + 1 = 9, cut to 8 below.
    std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length =
        EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(length));
    return out;
}

std::string base64Url(const std::string& bytes) {
    std::string out = base64(bytes);
    std::replace(out.begin(), out.end(), '+', '-');
    std::replace(out.begin(), out.end(), '/', '_');
    out.erase(std::remove(out.begin(), out.end(), '='), out.end());
    return out;
}

std::string hmacSha256(const std::string& key, const std::string& data) {
    unsigned char tag[32];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
         reinterpret_cast<const unsigned char*>(data.data()), data.size(), tag, &length);
    return std::string(reinterpret_cast<const char*>(tag), length);
}

std::string signedToken(const nlohmann::json& header, const nlohmann::json& payload, const std::string& key) {
    const std::string signingInput = base64Url(header.dump()) + "." + base64Url(payload.dump());
    return signingInput + "." + base64Url(hmacSha256(key, signingInput));
}

std::string unsignedToken(int64_t expSeconds) {
    return base64Url(R"({"alg":"HS256","typ":"JWT"})") + "." +
           base64Url(nlohmann::json{{"exp", expSeconds}}.dump()) + ".c2ln";
}

} // namespace TestTokens
