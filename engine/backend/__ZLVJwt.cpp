/*
 * Checks a compact token and hands back its payload, going from cheap checks to costly ones: split
 * into three parts, decode each, read the header, then test the start time, the signature and the
 * expiry. Each refusal sets the caller's error text and returns the null JSON value, so callers
 * test the result for null. Exceptions from the Base64, JSON and HMAC libraries are caught inside,
 * and their text is cut before it is logged or returned.
 */
#include "engine/backend/__ZLVJwt.h"

#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVTime.h"

#include <botan/base64.h>
#include <botan/mac.h>
#include <botan/mem_ops.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

constexpr size_t kJwtPartCount = 3;

std::string jwtTrim(const std::string& text) {
    const auto isBlank = [](unsigned char c) { return std::isspace(c) != 0; };
    const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
    const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
    return first < last ? std::string(first, last) : std::string();
}

// Keeps empty parts, so the count shows the token's shape: "a..c" gives three parts, "a.b.c."
// gives four and an empty token gives one.
std::vector<std::string> jwtSplit(const std::string& token) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t dot = token.find('.', start);
        parts.push_back(
            jwtTrim(token.substr(start, dot == std::string::npos ? std::string::npos : dot - start)));
        if (dot == std::string::npos) {
            return parts;
        }
        start = dot + 1;
    }
}

// base64url (or plain base64) without or with padding; white space is ignored. Throws on bad input.
std::string jwtDecode(std::string part) {
    std::replace(part.begin(), part.end(), '_', '/');
    std::replace(part.begin(), part.end(), '-', '+');
    part.erase(std::remove_if(part.begin(), part.end(), [](unsigned char c) { return std::isspace(c) != 0; }),
               part.end());
    // Restores the padding that compact tokens drop: "QUI" has three characters, becomes "QUI="
    // and decodes to "AB".
    while (part.size() % 4 != 0) {
        part.push_back('=');
    }
    const Botan::secure_vector<uint8_t> bytes = Botan::base64_decode(part);
    return std::string(bytes.begin(), bytes.end());
}

std::string jwtWithoutPadding(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '='), text.end());
    return text;
}

// The key a secret names; empty when it is not base64 or holds no byte (" ", "Q"): HMAC would take
// the empty key, with which anyone can sign.
std::string jwtSecretKey(const std::string& secret) {
    try {
        return jwtDecode(secret);
    } catch (const std::exception&) {
        return std::string();
    }
}

// Same length and content, in a time that does not depend on where they first differ.
bool jwtSameText(const std::string& a, const std::string& b) {
    return a.size() == b.size() &&
           Botan::constant_time_compare(reinterpret_cast<const uint8_t*>(a.data()),
                                        reinterpret_cast<const uint8_t*>(b.data()), a.size());
}

// The JSON library's message without the text it quotes from the token ("; last read: '...'" of a
// syntax error, the number of a number overflow).
std::string jwtFailureText(const std::exception& failure) {
    std::string text = failure.what();
    for (const char* quote : {"; last read:", " parsing '"}) {
        if (const size_t at = text.find(quote); at != std::string::npos) {
            text.erase(at);
        }
    }
    return text;
}

} // namespace

namespace __ZLVJwt {

nlohmann::json parseJwt(const std::string& token, std::string& error, const std::string& secret) {
    error.clear();
    const std::vector<std::string> parts = jwtSplit(token);
    if (parts.size() != kJwtPartCount) {
        error = "Malformed token, not exactly 3 parts";
        return nullptr;
    }
    std::vector<std::string> decoded;
    for (const std::string& part : parts) {
        // The signature is decoded too, though only its text is compared later, so bad Base64 in
        // it is refused even when no secret is given.
        try {
            decoded.push_back(jwtDecode(part));
        } catch (const std::exception& refused) {
            error = std::string("Malformed token, failed to decode: ") + refused.what();
            return nullptr;
        }
    }
    try {
        const nlohmann::json header = nlohmann::json::parse(decoded[0]);
        // The algorithm is fixed here, before any key is used, so a token cannot choose another
        // one such as "none".
        if (!header.is_object() || !header.contains("alg") || header["alg"] != "HS256") {
            error = "Unsupported alg, only HS256 is supported";
            return nullptr;
        }
        if (!header.contains("typ") || header["typ"] != "JWT") {
            error = "Unsupported typ, only JWT is supported";
            return nullptr;
        }
        nlohmann::json payload = nlohmann::json::parse(decoded[1]);
        // The clock is read once, so both time checks judge the same instant.
        const double now = __ZLVTime::nowInSeconds();
        // "nbf" is optional; when present it must be a number.
        if (payload.is_object() && payload.contains("nbf") &&
            payload.at("nbf").get<double>() - now > kClockToleranceSeconds) {
            error = "nbf is in the future";
            return nullptr;
        }
        if (!secret.empty()) {
            const std::string key = jwtSecretKey(secret);
            if (key.empty()) {
                error = "Unusable secret, it holds no key";
                return nullptr;
            }
            auto mac = Botan::MessageAuthenticationCode::create_or_throw("HMAC(SHA-256)");
            mac->set_key(reinterpret_cast<const uint8_t*>(key.data()), key.size());
            // The signature covers the encoded text as received, not the decoded JSON, whose
            // spacing or key order could differ once written out again.
            mac->update(parts[0] + "." + parts[1]);
            std::string expected = Botan::base64_encode(mac->final());
            std::replace(expected.begin(), expected.end(), '/', '_');
            std::replace(expected.begin(), expected.end(), '+', '-');
            // A SHA-256 result of 32 bytes encodes to 44 characters ending in one "="; both sides
            // are compared as 43, so the token may carry the padding or not.
            if (!jwtSameText(jwtWithoutPadding(expected), jwtWithoutPadding(parts[2]))) {
                error = "Signature doesn't match";
                return nullptr;
            }
        }
        // With "exp" 1000 the token passes up to 1060. A missing or non-numeric "exp", or a
        // payload that is not an object, throws here and is reported by the handler below.
        if (now > payload.at("exp").get<double>() + kClockToleranceSeconds) {
            error = "Expired token";
            return nullptr;
        }
        return payload;
    } catch (const std::exception& failure) {
        const std::string text = jwtFailureText(failure);
        ZLV_LOG_WARNING("Failed to parse JWT: %s", text.c_str());
        error = "Failed to parse token json:" + text;
        return nullptr;
    }
}

} // namespace __ZLVJwt
