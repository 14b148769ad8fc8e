#pragma once

#include <nlohmann/json_fwd.hpp>

#include <string>

// Reader of the backend's access tokens: JSON Web Tokens in compact form (header.payload.signature, each
// part base64url, padding optional), signed with HMAC-SHA-256.
namespace __ZLVJwt {

// Allowed difference between the device's clock and the backend's, for "nbf" and "exp" alike.
inline constexpr double kClockToleranceSeconds = 60.0;

// The token's payload object, or the null value with the reason in `error` (cleared first). The header
// must say "alg" "HS256" and "typ" "JWT"; the payload must hold a numeric "exp" no more than the
// tolerance in the past, and, when it holds "nbf", a numeric one no more than the tolerance in the
// future. With a non-empty `secret` (base64url) the signature must match (a secret that is not base64
// or decodes to no byte refuses every token); with an empty one it is not checked: the backend stays the
// judge of its tokens. Never throws; never logs the token, nor quotes it in `error`.
nlohmann::json parseJwt(const std::string& token, std::string& error, const std::string& secret);

} // namespace __ZLVJwt
