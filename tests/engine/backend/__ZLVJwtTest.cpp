#include "engine/backend/__ZLVJwt.h"

#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/TestTokens.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

constexpr int64_t kNow = 1'700'000'000;

using TestTokens::base64Url;
using TestTokens::signedToken;

const nlohmann::json kHeader = {{"alg", "HS256"}, {"typ", "JWT"}};
const std::string kKey = "0123456789abcdef0123456789abcdef";

TEST(JwtTest, Rfc7515ExampleA1) {
    ManualClock clock((1300819380LL - 100) * 1'000'000);
    const std::string token =
        "eyJ0eXAiOiJKV1QiLA0KICJhbGciOiJIUzI1NiJ9."
        "eyJpc3MiOiJqb2UiLA0KICJleHAiOjEzMDA4MTkzODAsDQogImh0dHA6Ly9leGFtcGxlLmNvbS9pc19yb290"
        "Ijp0cnVlfQ."
        "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
    const std::string key =
        "AyM1SysPpbyDfgZld3umj1qzKObwVMkoqQ-EstJQLr_T-1qS0gZH75aKtMN3Yj0iPS4hcgUuTwjAzZr1Z9CAow";
    std::string error = "stale";
    const nlohmann::json payload = __ZLVJwt::parseJwt(token, error, key);
    EXPECT_EQ(error, "");
    ASSERT_TRUE(payload.is_object());
    EXPECT_EQ(payload["iss"], "joe");
    EXPECT_EQ(payload["http://example.com/is_root"], true);

    // One changed character of the signature.
    std::string forged = token;
    forged.back() = 'V';
    EXPECT_TRUE(__ZLVJwt::parseJwt(forged, error, key).is_null());
    EXPECT_EQ(error, "Signature doesn't match");
    // Without a secret the signature is not checked.
    EXPECT_TRUE(__ZLVJwt::parseJwt(forged, error, "").is_object());
}

TEST(JwtTest, TokensAcceptedAndRefused) {
    ManualClock clock(kNow * 1'000'000);
    const auto payload = [](double nbfOffset, double expOffset) {
        return nlohmann::json{{"sub", "device"}, {"nbf", kNow + nbfOffset}, {"exp", kNow + expOffset}};
    };
    const std::string good = signedToken(kHeader, payload(0, 3600), kKey);
    struct Case {
        const char* name;
        std::string token;
        std::string secret;
        std::string error; // empty: accepted
    };
    const Case cases[] = {
        {"signed, checked", good, base64Url(kKey), ""},
        {"signed with another key", signedToken(kHeader, payload(0, 3600), "other"), base64Url(kKey),
         "Signature doesn't match"},
        {"unchecked", signedToken(kHeader, payload(0, 3600), "other"), "", ""},
        {"blanks around the parts",
         " " + good.substr(0, good.find('.')) + " ." + good.substr(good.find('.') + 1), "", ""},
        {"two parts", good.substr(0, good.rfind('.')), "", "Malformed token, not exactly 3 parts"},
        {"four parts", good + ".x", "", "Malformed token, not exactly 3 parts"},
        {"empty", "", "", "Malformed token, not exactly 3 parts"},
        {"alg none", signedToken({{"alg", "none"}, {"typ", "JWT"}}, payload(0, 60), kKey), "",
         "Unsupported alg, only HS256 is supported"},
        {"alg RS256", signedToken({{"alg", "RS256"}, {"typ", "JWT"}}, payload(0, 60), kKey), "",
         "Unsupported alg, only HS256 is supported"},
        {"no typ", signedToken({{"alg", "HS256"}}, payload(0, 60), kKey), "",
         "Unsupported typ, only JWT is supported"},
        {"nbf 30 s ahead", signedToken(kHeader, payload(30, 3600), kKey), "", ""},
        {"nbf 60 s ahead", signedToken(kHeader, payload(60, 3600), kKey), "", ""},
        {"nbf 61 s ahead", signedToken(kHeader, payload(61, 3600), kKey), "", "nbf is in the future"},
        {"exp 1 s ahead", signedToken(kHeader, payload(0, 1), kKey), "", ""},
        // The same tolerance as "nbf": the device's clock may run ahead of the backend's.
        {"exp 59 s behind", signedToken(kHeader, payload(-100, -59), kKey), "", ""},
        {"exp 61 s behind", signedToken(kHeader, payload(-100, -61), kKey), "", "Expired token"},
        {"no nbf", signedToken(kHeader, {{"exp", kNow + 60}}, kKey), "", ""},
        {"text nbf", signedToken(kHeader, {{"nbf", "soon"}, {"exp", kNow + 60}}, kKey), "",
         "Failed to parse token json:"},
        // Not numbers, although a JSON library may read true as 1.
        {"boolean nbf", signedToken(kHeader, {{"nbf", true}, {"exp", kNow + 60}}, kKey), "",
         "Failed to parse token json:[json.exception.type_error.302] type must be number, but is boolean"},
        {"boolean exp", signedToken(kHeader, {{"exp", true}}, kKey), "",
         "Failed to parse token json:[json.exception.type_error.302] type must be number, but is boolean"},
        {"no exp", signedToken(kHeader, {{"nbf", kNow}}, kKey), "", "Failed to parse token json:"},
        {"header not JSON", base64Url("{alg") + "." + base64Url("{}") + ".sig", "",
         "Failed to parse token json:"},
        {"not base64", "a!b.c.d", "", "Malformed token, failed to decode: "},
    };
    for (const Case& c : cases) {
        std::string error = "stale";
        const nlohmann::json result = __ZLVJwt::parseJwt(c.token, error, c.secret);
        if (c.error.empty()) {
            EXPECT_TRUE(result.is_object()) << c.name << ": " << error;
            EXPECT_EQ(error, "") << c.name;
        } else {
            EXPECT_TRUE(result.is_null()) << c.name;
            EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.name;
        }
    }
}

TEST(JwtTest, Base64UrlWithAndWithoutPadding) {
    ManualClock clock(kNow * 1'000'000);
    // Payload bytes chosen so that their base64 form holds both '-' and '_' (from "+" and "/").
    const nlohmann::json payload = {{"exp", kNow + 60}, {"d", "?~?>>~?>>"}};
    const std::string token = signedToken(kHeader, payload, kKey);
    const std::string middle = token.substr(token.find('.') + 1, token.rfind('.') - token.find('.') - 1);
    ASSERT_TRUE(middle.find('-') != std::string::npos || middle.find('_') != std::string::npos) << middle;
    std::string error;
    EXPECT_EQ(__ZLVJwt::parseJwt(token, error, base64Url(kKey))["d"], "?~?>>~?>>") << error;
    EXPECT_TRUE(__ZLVJwt::parseJwt(token + "=", error, base64Url(kKey)).is_object()) << error;
}

TEST(JwtTest, SecretsWithoutAKeyRefuseEveryToken) {
    ManualClock clock(kNow * 1'000'000);
    // Signed with the empty key, the one that a secret without a byte would stand for: anyone can make it.
    const std::string token = signedToken(kHeader, {{"exp", kNow + 60}}, "");
    for (const std::string secret : {" ", "Q", "====", "*not base64*"}) {
        LogCapture log;
        std::string error;
        EXPECT_TRUE(__ZLVJwt::parseJwt(token, error, secret).is_null()) << secret;
        EXPECT_EQ(error, "Unusable secret, it holds no key") << secret;
        EXPECT_TRUE(log.lines().empty()) << secret;
    }
}

TEST(JwtTest, JsonFailuresDoNotQuoteTheToken) {
    ManualClock clock(kNow * 1'000'000);
    // Found by fuzzing: the library's syntax errors end with "last read: '...'", the text of the token
    // up to the failure, which went into the error text and the log.
    struct Case {
        const char* name;
        std::string header;
        std::string payload;
        std::string quoted;
    };
    const Case cases[] = {
        {"header string not closed", R"({"alg":"HS256 private-claim)", "{}", "private-claim"},
        {"payload string not closed", R"({"alg":"HS256","typ":"JWT"})",
         R"({"exp":1700000060,"sub":"alice@example)", "alice@example"},
        {"payload control character", R"({"alg":"HS256","typ":"JWT"})", "{\"sub\":\"alice@example\x01\"}",
         "alice@example"},
        {"number overflow", R"({"alg":"HS256","typ":"JWT"})", R"({"exp":17000000601e999})", "17000000601"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        std::string error;
        const std::string token = base64Url(c.header) + "." + base64Url(c.payload) + ".c2ln";
        EXPECT_TRUE(__ZLVJwt::parseJwt(token, error, "").is_null()) << c.name;
        EXPECT_EQ(error.rfind("Failed to parse token json:[json.exception.", 0), 0u)
            << c.name << ": " << error;
        EXPECT_EQ(error.find(c.quoted), std::string::npos) << c.name << ": " << error;
        EXPECT_TRUE(log.contains("Failed to parse JWT: [json.exception.")) << c.name;
        for (const std::string& line : log.lines()) {
            EXPECT_EQ(line.find(c.quoted), std::string::npos) << c.name << ": " << line;
        }
    }
}

TEST(JwtTest, TokenNeverLogged) {
    ManualClock clock(kNow * 1'000'000);
    LogCapture log;
    std::string error;
    const std::string token = signedToken(kHeader, {{"nbf", "x"}, {"exp", kNow + 60}}, kKey);
    EXPECT_TRUE(__ZLVJwt::parseJwt(token, error, "").is_null());
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find(token.substr(0, 20)), std::string::npos) << line;
    }
}

} // namespace
