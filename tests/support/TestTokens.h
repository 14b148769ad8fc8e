#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

// Access tokens for the tests, made with OpenSSL so that the engine's own base64 and HMAC are checked
// against an independent implementation.
namespace TestTokens {

// base64 of the standard alphabet, with padding.
std::string base64(const std::string& bytes);
// base64url without padding.
std::string base64Url(const std::string& bytes);
// The raw 32-byte HMAC-SHA256 tag of `data` under `key`.
std::string hmacSha256(const std::string& key, const std::string& data);
// A compact JWT of the two JSON objects, signed with HMAC-SHA256 under `key`.
std::string signedToken(const nlohmann::json& header, const nlohmann::json& payload, const std::string& key);
// An HS256 token whose payload is only {"exp": expSeconds} (seconds since the epoch). Its signature is
// not a real one: the client never checks signatures.
std::string unsignedToken(int64_t expSeconds);

} // namespace TestTokens
